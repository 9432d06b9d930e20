/*
 * Offers custom and scheme colours as buttons, and returns the one chosen. Choosing a swatch or a
 * special value closes the dialog at once; mixing a colour goes through Qt's colour dialog first.
 * Colours travel as integers in stored form and become QColor only for display.
 */
#include "kovra/shell/options/colour_picker.h"

#include <QColorDialog>

#include "kovra/common/office.h"
#include "platform/forms/forms.h"

namespace kovra {
namespace {

constexpr char kSection[] = "fColour";
constexpr int kFirstCustomColours[] = {0xD9D9C0, 0xAEEAEA, 0x9EC7EB, 0x3BB5CF, 0x8FBC8F, 0xF3D9D9, 0xCC9932, 0xDEB038,
                                       0xEAEAAD, 0xBFD8D8, 0x32CC99, 0xCDF4FE, 0xE2FEE6, 0xF4E9FE, 0xD7DCFD, 0xFEEDEB};
constexpr int kCustomColours = std::size(kFirstCustomColours);
constexpr int kInARow = 8;

QString CustomKey(int index) {
    // Index 0 gives "ColorA" and index 15 "ColorP".
    return QString("Color") + QChar('A' + index);
}

int CustomColour(int index) {
    bool valid = false;
    const int kept = UserSettings().ReadString(kSection, CustomKey(index)).toInt(&valid, 16);
    // A setting that is missing or is not hexadecimal falls back to the built-in colour of the
    // same index.
    return valid ? kept : kFirstCustomColours[index];
}

class ColourPicker : public Window {
public:
    explicit ColourPicker(int present) : Window(kSection, "Colour Picker"), colour_(present) {
        // Sixteen colours at eight in a row make two rows. The layout below names both, so another
        // count means changing it too.
        Across rows[kCustomColours / kInARow];
        for (int index = 0; index < kCustomColours; ++index)
            rows[index / kInARow].Add(Swatch(CustomKey(index), CustomColour(index)));

        const ColourScheme& scheme = CurrentScheme();
        Across system;
        int count = 0;
        for (const QColor& colour : {scheme.form, scheme.body, scheme.head, scheme.flat})
            system.Add(Swatch("System" + QString::number(++count), StoredColour(colour)));
        system.Add(Stretch);

        Stack{
            Group{"Custom Colours", Stack{rows[0], rows[1]}},
            Group{"System Colours", system},
            Buttons{
                NewButton("bNone", "&No Colour", [this] { Pick(kNoColour); }),
                NewButton("bDefault", "&Default", [this] { Pick(kDefaultBackground); }),
                NewButton("bCustom", "C&ustom...", [this] { Mix(); }),
                CancelButton(),
            },
        }
            .AttachTo(this);
    }

    int Colour() const { return colour_; }

private:
    Button* Swatch(const QString& name, int colour) {
        QPixmap patch(24, 16);
        patch.fill(ColourFromStored(colour));
        Button* button = NewButton(name, {}, [this, colour] { Pick(colour); });
        button->setIcon(patch);
        button->setIconSize(patch.size());
        if (colour == colour_)
            SetFirstFocus(*button);
        return &button->SetHint(ColourFromStored(colour).name());
    }

    void Pick(int colour) {
        // Set before the dialog closes, because PickColour reads it afterwards.
        colour_ = colour;
        Accept();
    }

    void Mix() {
        // Qt shares its custom colours across the application, so they are loaded from the
        // settings before each use.
        for (int index = 0; index < kCustomColours; ++index)
            QColorDialog::setCustomColor(index, ColourFromStored(CustomColour(index)));
        const QColor mixed = QColorDialog::getColor(ColourFromStored(colour_), this, windowTitle());
        // Runs after a cancelled dialog as well, so custom colours the user defined there are kept
        // even when none is picked.
        for (int index = 0; index < kCustomColours; ++index) {
            const int custom = StoredColour(QColorDialog::customColor(index));
            // Six hexadecimal digits, the form that CustomColour parses.
            UserSettings().WriteString(kSection, CustomKey(index), QString::asprintf("%06X", custom));
        }
        if (mixed.isValid())
            Pick(StoredColour(mixed));
    }

    int colour_;
};

}  // namespace

std::optional<int> PickColour(int present) {
    ColourPicker picker(present);
    // Cancelling gives no value, which differs from kNoColour, a choice in its own right.
    return picker.ShowModal() ? std::optional(picker.Colour()) : std::nullopt;
}

}  // namespace kovra
