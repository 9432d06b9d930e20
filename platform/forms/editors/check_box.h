#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>

#include "platform/forms/editors/editor.h"
#include "platform/forms/editors/lookup_list.h"

namespace platform {

// A click is a commit: there is never anything typed.
class CheckBox : public QCheckBox, public Editor {
public:
    CheckBox(const QString& name, const QString& caption, bool checked = false);
    CheckBox(const QString& name, const QString& caption, Field& field) : CheckBox(name, caption) { Bind(field); }

    bool Checked() const { return GetValue().AsBoolean(); }
    void SetChecked(bool checked) { SetValue(checked); }
    // Keeps `widget` enabled exactly while the tick is `when`.
    void Enables(QWidget& widget, bool when = true);

    QString StateKey() const override { return NameWith("Checked"); }
    QString State() const override { return Checked() ? "1" : "0"; }
    void SetState(const QString& state) override { SetChecked(state != "0"); }

protected:
    void ShowValue() override { setChecked(Checked()); }
    void nextCheckState() override;
};

// One of a few choices. Unbound, it starts on the first. With an empty title it has no frame.
class RadioGroup : public QGroupBox, public Editor {
public:
    RadioGroup(const QString& name, const QString& title, Choices choices, int columns = 1);
    RadioGroup(const QString& name, const QString& title, Field& field, Choices choices, int columns = 1)
        : RadioGroup(name, title, std::move(choices), columns) {
        Bind(field);
    }

    int Index() const;  // -1 for none
    void SetIndex(int index);
    QAbstractButton& Item(int index) const { return *buttons_.button(index); }

    QString StateKey() const override { return NameWith("ItemIndex"); }
    QString State() const override { return QString::number(Index()); }
    void SetState(const QString& state) override { SetIndex(state.toInt()); }

protected:
    void ShowValue() override;
    void paintEvent(QPaintEvent* event) override;

private:
    Choices choices_;
    QButtonGroup buttons_;
};

}  // namespace platform
