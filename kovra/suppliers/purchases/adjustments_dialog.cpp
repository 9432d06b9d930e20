/*
 * Shows the totals of a purchase order before and after an adjustment to the amount without tax
 * and one to the tax. The stored adjustments are first taken out of the header's totals, and each
 * change in an edit works out the lower group afresh. Nothing is written here: the amounts go back
 * to the caller, who stores them.
 */
#include "kovra/suppliers/purchases/adjustments_dialog.h"

#include "kovra/common/kovra_window.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

class TotalsGroup {
public:
    explicit TotalsGroup(const QString& name) : lEx(name + "Ex"), lGst(name + "Gst"), lInc(name + "Inc") {}

    LayoutItem Layout(const QString& title) {
        return Group{title, Form{
                                {"Purchase Order Total Ex", lEx.SetAlignRight()},
                                {"Purchase Order Gst", lGst.SetAlignRight()},
                                {"Purchase Order Total Inc", lInc.SetAlignRight().SetBold()},
                            }};
    }

    // The parts are rounded before they are added, so the last line is the sum of the two above
    // it: 10.004 and 1.004 show as 10.00, 1.00 and 11.00, not 11.01.
    void Show(double ex, double tax) {
        lEx.SetText(FormatMoney(Round2(ex)));
        lGst.SetText(FormatMoney(Round2(tax)));
        lInc.SetText(FormatMoney(Round2(Round2(ex) + Round2(tax))));
    }

private:
    Label lEx, lGst, lInc;
};

class AdjustmentsDialog : public KovraWindow {
public:
    AdjustmentsDialog(Office& office, const Dataset& header)
        : KovraWindow(office, "fPOAdjust", "Purchase Order Adjustments") {
        // TranTotal includes tax and both adjustments. With a total of 115, tax of 15, TotalAdj 10
        // and GstAdj 1, ex is 90 and tax is 14.
        const double ex = header.Get(Tran.TranTotal) - header.Get(Tran.TaxTotal) - header.Get(Tran.TotalAdj);
        const double tax = header.Get(Tran.TaxTotal) - header.Get(Tran.GstAdj);
        // ex and tax are captured by value, as the handlers run after the constructor has
        // returned.
        const auto adjust = [this, ex, tax] { after_.Show(ex + eTotalAdj.AsFloat(), tax + eGstAdj.AsFloat()); };
        eTotalAdj.SetValue(header.Get(Tran.TotalAdj));
        eGstAdj.SetValue(header.Get(Tran.GstAdj));
        eTotalAdj.Changed += adjust;
        eGstAdj.Changed += adjust;
        before_.Show(ex, tax);
        adjust();

        Stack{
            before_.Layout("Non-Adjusted Totals"),
            Form{{"PO Total Ex Adjustment", eTotalAdj}, {"PO Gst Adjustment", eGstAdj}},
            after_.Layout("New Adjusted Totals"),
            Buttons{OkButton(), CancelButton()},
        }
            .AttachTo(this);
    }

    // These are whole adjustments that replace the stored ones, not differences from them.
    Changes Result() const {
        return {{Tran.TotalAdj, Round2(eTotalAdj.AsFloat())}, {Tran.GstAdj, Round2(eGstAdj.AsFloat())}};
    }

private:
    TotalsGroup before_{"lOld"};
    TotalsGroup after_{"lNew"};
    MoneyEdit eTotalAdj{"eTotalAdj"};
    MoneyEdit eGstAdj{"eGstAdj"};
};

}  // namespace

std::optional<Changes> AskAdjustments(Office& office, const Dataset& header) {
    AdjustmentsDialog dialog(office, header);
    return dialog.ShowModal() ? std::optional(dialog.Result()) : std::nullopt;
}

}  // namespace kovra
