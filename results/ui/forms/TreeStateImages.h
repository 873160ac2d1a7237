#pragma once
// The navigation tree's state images, drawn in code: 0 blank; 1 to 5 a bar
// that fills from green to red as a relay or team fills (nobody, one or two,
// more, nearly full, full); 6 a smiling face (locked, ready); 7 a pencil
// (locked with results); 8 a padlock (results locked); 9 a padlock with a
// green tick (locked results listed).
#include <QImage>

namespace results {

constexpr int kTreeStateImageSize = 16;
constexpr int kTreeStateImageCount = 10;

// The ten images side by side, 16 pixels each, transparent around them.
QImage TreeStateStrip();

}  // namespace results
