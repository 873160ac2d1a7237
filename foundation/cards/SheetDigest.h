#pragma once
// What a card sheet is drawn from, as a digest: the printer's settings that
// reach the sheet, every field of the card, the sheet's place among the
// card's sheets and the picture's size. Two sheets of one digest look the
// same but for the time they were drawn, which every sheet shows and the
// digest leaves out: a web pass does not draw and pack a card's picture
// again only to show a newer minute. The picture file carries the digest
// (CBitmapDC::StoredDigest), so a restarted program finds it too.
#include "foundation/cards/CardLayout.h"
#include "foundation/cards/PrintCard.h"

#include <string>

// 32 hex digits; a change of any field that is drawn changes it.
std::string SheetDigest(const CardPrintSettings& settings, const PrintCard& card, int sheet, int width, int height);
