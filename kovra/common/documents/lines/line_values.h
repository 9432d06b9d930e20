#pragma once

#include "kovra/common/documents/document.h"

namespace kovra {

// The ways in which the current line gets its values other than by typing: from searches, scanners and calculators.
// Each puts the line into edit, and does nothing when its dialog is cancelled. It also keeps the two prices in step.
class LineValues {
public:
    explicit LineValues(Document& document);

    void ChooseProduct();
    bool ScanBarCode();  // true when the line has got an item
    void MakeTextLine(int textKind = 0);
    void LoadTextItemTemplate();

    void ChooseShade();
    void ChooseShadeLocation();
    void ChooseAnyLocation(const TableColumn<int>& into = TranDetail.WHLocationId);
    void ChooseRoom();
    void ChooseProblem();

    void CalculateQty();
    void CalculatePrice(const Column<double>& price);
    void TakeTaxOffPrice();

    // Sets values that belong together as they are: no price follows the other, and no discount is refused.
    void Fill(const Changes& values);

private:
    void TakeItem(int stockId);
    void FollowPrice(const Column<double>& changed);
    void CheckDiscount(double discount) const;

    Document& document_;
    Office& office_ = document_.office;
    Company& company_ = document_.company;
    Dataset& tDetail = document_.tDetail;
    bool filling_ = false;
};

}  // namespace kovra
