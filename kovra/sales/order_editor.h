#pragma once

#include "kovra/sales/sales_editor.h"

namespace kovra {

DocumentPolicy OrderPolicy();
FinalisePolicy OrderFinalising();  // order_finalising.cpp

// Where a sale is entered. Its lines hold their stock until it is finalised or deleted.
class OrderEditor : public SalesEditor {
public:
    OrderEditor(Office& office, const std::optional<TranKey>& wanted);

    // When it shows this order, a booked delivery's date becomes its required date here, so that the editor does not
    // write the old one back. False when it shows another.
    bool TakeRequiredDate(const TranKey& order, Date date);

private:
    // order_editor.cpp
    void AddFunctions();
    void AddPrintFunctions();
    void AddRequiredMenu();
    void ShowHeader();
    void PrintPickSlip();
    void BlockPickSlip();
    void Suspend();
    void Resume();
    void CopyOrder();
    void TransferLocations();

    Button bPickSlip{"bPickSlip", "Pick Slip", [this] { PrintPickSlip(); }};
    Button bInstallation{"bInstallation", "Installation"};
    Command pmNoPickingSlipPrint{"pmNoPickingSlipPrint", "No Picking Slip Print", [this] { BlockPickSlip(); }};
    Menu pmPickSlip;
    Menu pmRequired;
};

}  // namespace kovra
