#pragma once
// Push buttons, check boxes and radio buttons: a text, a tick, a click. The
// radio buttons of a group, read and set as the index of the ticked one, are
// those the template marks: from a CS_GROUP radio to the next.
#include "platform/ui/controls/ControlAdapter.h"

class QAbstractButton;

namespace platform {

class ButtonAdapter : public ControlAdapter {
public:
    // A push button (CS_DEFAULT for the one Enter presses).
    static std::unique_ptr<ControlAdapter> BuildButton(const ControlTemplate& t, ControlBuild& build);
    static std::unique_ptr<ControlAdapter> BuildCheck(const ControlTemplate& t, ControlBuild& build);
    ButtonAdapter(QAbstractButton* button, int id);
    void Wire(KitWindow& window, QObject* context) override;
    void SetText(std::string_view text) override;
    std::string Text() const override;
    void SetCheck(int state) override;
    int Check() const override;
    void Click() override;

private:
    QAbstractButton* m_button;
};

class RadioAdapter : public ButtonAdapter {
public:
    // A new group starts at CS_GROUP (or at the window's first radio button);
    // the controls between two radio buttons do not end a group.
    static std::unique_ptr<ControlAdapter> Build(const ControlTemplate& t, ControlBuild& build);
    RadioAdapter(QAbstractButton* button, int id, QButtonGroup* group);
    int Selection() const override;
    void SetSelection(int index) override;

private:
    QButtonGroup* m_group;
};

}  // namespace platform
