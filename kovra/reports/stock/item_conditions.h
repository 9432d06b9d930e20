#pragma once

#include <functional>
#include <vector>

#include "kovra/common/office.h"
#include "platform/forms/forms.h"

namespace kovra {

// Lines of field, comparison and value with which the user says which stock items are wanted. They are tested on the
// rows themselves, so what is typed never becomes part of a filter's text.
class ItemConditions : public QWidget {
public:
    // Of the current row of Stock, which has the fields of AddStockFields.
    using Test = std::function<bool(const Dataset&)>;

    explicit ItemConditions(Office& office);

    // Lines without a field are passed over. Throws UserError for a line that makes no sense.
    Test Compile() const;
    void Clear();
    void Focus() { lines_.front().field->Focus(); }

private:
    struct Line {
        ComboBox* field;
        ComboBox* comparison;
        ComboBox* value;
    };

    static Test Compile(const Line& line);

    RadioGroup rgMatch{"rgMatch", "", Numbered({"Match all conditions", "Match any condition"}), 2};
    std::vector<Line> lines_;
};

}  // namespace kovra
