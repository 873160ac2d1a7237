// What an X server's screen shows, as a PNG file: for the checks that look
// at several programs' windows at once, as the user sees them.
//
//   bv_screen_grab OUT.png      DISPLAY names the server
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bv_screen_grab OUT.png\n");
        return 2;
    }
    // The server's own screen, whatever platform the caller's programs use.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "bv_screen_grab: %s not written\n", argv[1]);
        return 1;
    }
    return 0;
}
