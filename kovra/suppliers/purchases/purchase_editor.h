#pragma once

#include "kovra/common/documents/document_editor.h"
#include "kovra/posting/finalising/finalise_purchases.h"

namespace kovra {

DocumentPolicy LivePurchasePolicy();

// Where goods are ordered from a supplier. Its lines are on order until they are received or deleted.
class PurchaseEditor : public DocumentEditor {
public:
    PurchaseEditor(Office& office, const std::optional<TranKey>& wanted);

private:
    // What is left to change in the lines.
    enum class Open { Everything, Prices, Nothing };

    // purchase_editor.cpp
    void SetUpColumns();
    void AddFunctions();
    void AddExpectedMenu();
    void ShowHeader();
    void OpenLines(Open open);
    void Adjust();
    void ShowShadeValues();

    // purchase_finalising.cpp
    void SetUpFinalising();
    void ProposeFinalisingStaff();
    void CheckInvoice(PurchaseLevel level);
    void Finalise(PurchaseLevel level);

    DateEdit eFinalisedDate{"eFinalisedDate", tTran[Tran.FinalisedDate]};
    Button bPrint{"bPrint", "&Print"};
    Button bDocket{"bDocket", "Doc&ket"};  // Alt+D is Delete
    Command pmFinalise{"pmFinalise", "&Finalise", [this] { Finalise(PurchaseLevel::Full); }};
    Command pmStockFinalise{"pmStockFinalise", "&Stock Finalise", [this] { Finalise(PurchaseLevel::Stock); }};
    Command pmSupplierFinalise{"pmSupplierFinalise", "S&upplier Finalise",
                               [this] { Finalise(PurchaseLevel::Creditor); }};
    Menu pmLevels;
    Menu pmExpected;
    Open open_ = Open::Everything;
};

}  // namespace kovra
