#pragma once

namespace dovudu {

// One loop of a join. It leaves each of its rows in the records of its source tables.
class RowSource {
public:
    virtual ~RowSource() = default;

    // Starts again, for the present rows of the loops around it.
    virtual void Rewind() = 0;
    virtual bool Next() = 0;
};

}  // namespace dovudu
