/*
 * Asks a dataset's remote cursor whether its session has ended; any other cursor gives false.
 */
#include "engine/components/data/outlived.h"

#include "engine/remote/client/remote_cursor.h"

namespace dovudu {

bool Outlived(const TDOVUDUDataSet& dataset) {
    const auto* remote = dynamic_cast<const RemoteCursor*>(dataset.Handle());
    return remote && remote->Outlived();
}

}  // namespace dovudu
