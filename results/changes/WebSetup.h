#pragma once
// The competition's web pages switched and set through named operations:
// the slide show ("Publikumsweb") and the framed site ("Speakerweb"), the
// card pictures, the FTP upload, whether this computer makes the pages,
// the relay an event's slide show starts from, and the pages' font size.
// Each keeps the program's copy of a switch (CCompetition's) beside WEB.bvc
// and decides here which pages it leaves to be made. The web form and
// bvtool's web command switch the pages through these.
namespace results {

class CCompetition;

enum class WebSwitch {
    SlideShow,   // WEB.bvc's AWebOn
    FramedSite,  // PWebOn
    Cards,       // PNG card pictures for the framed site
    Ftp,         // the pages are sent to the organiser's server
};

// The font sizes of the pages, smallest to largest.
inline constexpr int kWebFontMin = 1;
inline constexpr int kWebFontMax = 5;

class WebSetup {
public:
    explicit WebSetup(CCompetition& comp) : m_comp(comp) {}

    // A site switched on has every page made anew.
    void SetSwitch(WebSwitch which, bool on);
    // Whether this computer takes part in making the pages: Comp.bvc's item
    // and the navigation state's copy.
    void SetThisComputer(bool on);
    // The relay an event's slide show starts from; its pages and the slide
    // show's frame pages are marked.
    void SetActiveRelay(int event, int relay);
    int ActiveRelay(int event) const;
    // False, writing nothing, outside kWebFontMin..kWebFontMax.
    bool SetFontSize(int size);
    int FontSize() const;

private:
    CCompetition& m_comp;
};

}  // namespace results
