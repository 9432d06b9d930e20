#pragma once

#include "kovra/sales/sales_editor.h"

namespace kovra {

// What an estimate is checked, entered and converted by; a web portal order is the same with some changes.
DocumentPolicy EstimatePolicy();

// The editor of estimates. The web portal orders are reviewed in it too, under their own policy.
class EstimateEditor : public SalesEditor {
public:
    EstimateEditor(Office& office, const std::optional<TranKey>& wanted);

protected:
    // What shows besides the policy: the header's title, and whether the Functions menu is offered.
    struct Form {
        QString title;
        QString clientNotes;  // the caption of their memo, where not after the title
        bool functions = true;
    };
    EstimateEditor(Office& office, DocumentPolicy policy, const Form& form, const std::optional<TranKey>& wanted);

private:
    void CopyEstimate();
};

}  // namespace kovra
