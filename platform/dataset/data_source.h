#pragma once

#include "platform/core/event.h"

namespace platform {

class Dataset;
class Field;

// The line between a dataset and one of its viewers: a control, a grid, a detail dataset. Either end may go first.
class DataSource {
public:
    explicit DataSource(Dataset* dataset = nullptr);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    // These two are held back while the dataset's controls are disabled, and sent once when they are enabled again.
    Event<> OnStateChange;       // opened, closed, attached, or gone into or out of edit or insert
    Event<Field*> OnDataChange;  // that field was written; or, with null, anything else: another row, a post, a range

    Event<> OnUpdateData;                 // hand in what was typed; throwing stops the post or move
    Event<> OnLeaveRow;                   // the row is about to be left, edited or posted
    Event<Field&, bool&> OnFocusControl;  // take the focus if you show this field, and say so

    // Null when detached.
    Dataset* Get() const { return dataset_; }
    void SetDataset(Dataset* dataset);

    bool Active() const;
    bool Editing() const;
    // Starts an edit on the user's behalf if the dataset allows that; tells whether it is now in edit or insert.
    bool Edit();

private:
    friend class Dataset;

    Dataset* dataset_ = nullptr;
};

}  // namespace platform
