/*
 * Shows the document's totals and keeps them in step with its charges. A change to the delivery
 * charge, discount or tax exemption works out the totals anew, writes them to the header and
 * raises the document's Changed, which in turn refills the sub total. Handling fee and charge each
 * set the other from that sub total.
 */
#include "kovra/common/documents/header/totals_panel.h"

#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/documents/totals.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/tax.h"
#include "platform/core/xprocs.h"

namespace kovra {

TotalsPanel::TotalsPanel(Document& document) : document_(document) {
    Arrange();
    for (MoneyEdit* box : {&eSubTotal, &eTaxTotal, &eTranTotal}) {
        box->SetReadOnly();
        box->setFocusPolicy(Qt::NoFocus);
    }
    QFont bold = eTranTotal.font();
    bold.setBold(true);
    eTranTotal.setFont(bold);

    const bool handling = document.policy.ChargesShown() == Charges::Handling;
    // The handling charge and the delivery charge share one column and one box, so the tax rate
    // has to follow the kind.
    TakeTaxOffOnF9(eDeliveryCharge, handling ? System.GSTHandling : System.GSTDelivery);
    TakeTaxOffOnF9(eDiscount, System.GSTDiscount);
    if (handling) {
        eHandFee.UserChanged += [this] { ChargeFromFee(); };
        eDeliveryCharge.UserChanged += [this] { FeeFromCharge(); };
    }
    // The handling fee is not watched: it reaches the totals through the delivery charge that it
    // sets.
    for (Field* term : tTran.FieldsByName({Tran.DeliveryCharge, Tran.Discount, Tran.TaxExempt}))
        term->OnChange += [this] { FollowCharges(); };
    // The sub total box has no column behind it and would stay as it is without this.
    document.Changed += [this] { eSubTotal.SetValue(TotalsOf(document_.company, tTran).subTotal); };
}

void TotalsPanel::Arrange() {
    Company& company = document_.company;
    const Charges charges = document_.policy.ChargesShown();
    Form form{{IncludeGST(company) ? "Sub Total Inc" : "Sub Total Ex", eSubTotal}};
    if (charges == Charges::Handling) {
        form.Add({"Handling F&ee", eHandFee});
        form.Add({"Handling Charge", eDeliveryCharge});
    }
    if (charges == Charges::Delivery || charges == Charges::DeliveryAndDiscount)
        form.Add({"Delivery Charge", eDeliveryCharge});
    // A kind with only a discount shows it in any case; next to a delivery charge it also needs
    // the company's setting.
    if (charges == Charges::Discount ||
        (charges == Charges::DeliveryAndDiscount && company.Setting(System.ShowTranDiscount)))
        form.Add({"Discount", eDiscount});
    form.Add({"GST", eTaxTotal});
    form.Add({document_.policy.totalCaption, eTranTotal});
    form.AttachTo(this);
    layout()->setContentsMargins({});
}

void TotalsPanel::TakeTaxOffOnF9(MoneyEdit& box, const TableColumn<double>& rate) {
    box.OnKey(Qt::Key_F9, [this, &box, &rate] {
        if (!box.Editable())
            return;
        box.SetValue(WithoutTax(box.AsFloat(), Round2(document_.company.Setting(rate))));
        // Raised by hand so that F9 counts as typing: on a handling charge this is what brings the
        // fee into line.
        box.UserChanged();
    });
}

void TotalsPanel::ChargeFromFee() {
    tTran.Set(Tran.DeliveryCharge, Round2(HandlingCharge(tTran.Get(Tran.HandFee), eSubTotal.AsFloat())));
}

void TotalsPanel::FeeFromCharge() {
    // Unlike the charge, the fee is not passed through Round2 here.
    tTran.Set(Tran.HandFee, HandlingFee(tTran.Get(Tran.DeliveryCharge), eSubTotal.AsFloat()));
}

void TotalsPanel::FollowCharges() {
    Apply(TotalsFor(document_.company, tTran), tTran);
    document_.Changed();
}

}  // namespace kovra
