#pragma once

#include "kovra/common/documents/document.h"
#include "platform/forms/forms.h"

namespace kovra {

// From the sub total to the document's total, with the charges of its kind between them.
class TotalsPanel : public QWidget {
    Document& document_;
    Dataset& tTran = document_.tTran;

public:
    explicit TotalsPanel(Document& document);

    MoneyEdit eSubTotal{"eSubTotal"};
    NumberEdit eHandFee{"eHandFee", tTran[Tran.HandFee], ",0.00%;-,0.00%"};
    MoneyEdit eDeliveryCharge{"eDeliveryCharge", tTran[Tran.DeliveryCharge]};
    MoneyEdit eDiscount{"eDiscount", tTran[Tran.Discount]};
    MoneyEdit eTaxTotal{"eTaxTotal", tTran[Tran.TaxTotal]};
    MoneyEdit eTranTotal{"eTranTotal", tTran[Tran.TranTotal]};

private:
    void Arrange();
    void TakeTaxOffOnF9(MoneyEdit& box, const TableColumn<double>& rate);
    void ChargeFromFee();
    void FeeFromCharge();
    void FollowCharges();
};

}  // namespace kovra
