/*
 * Runs a modal dialog that starts from a given paper and returns the changed one. The fields hold
 * the whole state: Chosen builds a paper from them, both for the check before the dialog is
 * accepted and for the result. The list of known sizes and the width and height fields follow each
 * other.
 */
#include "platform/report/preview/page_setup.h"

#include <QComboBox>
#include <QPageSize>

#include "platform/forms/forms.h"

namespace platform::report {
namespace {

constexpr double kLeastPrintArea = 10;
constexpr QPageSize::PageSizeId kSizes[] = {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::Letter,
                                            QPageSize::Legal};

class LengthEdit : public NumberEdit {
public:
    LengthEdit(const QString& name, double millimetres) : NumberEdit(name, "0.0#' mm'") {
        // A length is never empty, so Chosen can read every field at any time.
        SetRange(0, 2000).SetNeverEmpty();
        SetValue(millimetres);
    }
};

class PageSetup : public Window {
public:
    explicit PageSetup(const Paper& paper)
        : Window("fPageSetup", "Page Setup"),
          eWidth_("eWidth", paper.width),
          eHeight_("eHeight", paper.height),
          eLeft_("eLeft", paper.margins.left()),
          eTop_("eTop", paper.margins.top()),
          eRight_("eRight", paper.margins.right()),
          eBottom_("eBottom", paper.margins.bottom()) {
        rgOrientation_.SetIndex(paper.landscape ? 1 : 0);
        OfferSizes();
        Stack{
            Group{"Paper", Form{{"Size", eSize_}, {"Width", eWidth_, "Height", eHeight_}}},
            rgOrientation_,
            Group{"Margins", Form{{"Left", eLeft_, "Right", eRight_}, {"Top", eTop_, "Bottom", eBottom_}}},
            Buttons{OkButton(), CancelButton()},
        }
            .AttachTo(this);
        // Lengths that are each in range can still leave too little between them, so the area is
        // checked as a whole before the dialog closes.
        BeforeAccept += [this] {
            const QSizeF area = Chosen().PrintArea().size();
            if (area.width() < kLeastPrintArea || area.height() < kLeastPrintArea)
                eLeft_.Refuse("The margins leave no room to print on.");
        };
    }

    Paper Chosen() const {
        return {eWidth_.AsFloat(),
                eHeight_.AsFloat(),
                rgOrientation_.Index() == 1,
                {eLeft_.AsFloat(), eTop_.AsFloat(), eRight_.AsFloat(), eBottom_.AsFloat()}};
    }

private:
    void OfferSizes() {
        eSize_.setObjectName("eSize");
        eSize_.setPlaceholderText("Custom");
        for (const QPageSize::PageSizeId size : kSizes)
            eSize_.addItem(QPageSize::key(size), QPageSize::size(size, QPageSize::Millimeter));
        const auto showSize = [this] {
            // A size that is not in the list gives index -1, for which the box shows its
            // placeholder, Custom.
            eSize_.setCurrentIndex(eSize_.findData(QSizeF(eWidth_.AsFloat(), eHeight_.AsFloat())));
        };
        // Comes after the items are added, since the search needs them.
        showSize();
        eWidth_.UserChanged += showSize;
        eHeight_.UserChanged += showSize;
        // The signal comes only when the user picks an item, so the index that showSize sets does
        // not write back into the fields.
        connect(&eSize_, &QComboBox::activated, this, Guarded([this] {
            eWidth_.SetValue(eSize_.currentData().toSizeF().width());
            eHeight_.SetValue(eSize_.currentData().toSizeF().height());
        }));
    }

    QComboBox eSize_;
    LengthEdit eWidth_, eHeight_, eLeft_, eTop_, eRight_, eBottom_;
    RadioGroup rgOrientation_{"rgOrientation", "Orientation", {"Portrait", "Landscape"}, 2};
};

}  // namespace

std::optional<Paper> AskForPaper(const Paper& paper) {
    PageSetup dialog(paper);
    // The fields live in the dialog, so the paper is read before it goes out of scope.
    return dialog.ShowModal() ? std::optional(dialog.Chosen()) : std::nullopt;
}

}  // namespace platform::report
