/*
 * Links a viewer to a dataset by changing dataset_ and the dataset's sources_ list together, so
 * that either end can go without leaving the other a dead pointer.
 */
#include "platform/dataset/data_source.h"

#include "platform/dataset/dataset.h"

namespace platform {

DataSource::DataSource(Dataset* dataset) {
    SetDataset(dataset);
}

DataSource::~DataSource() {
    if (dataset_)
        std::erase(dataset_->sources_, this);
}

void DataSource::SetDataset(Dataset* dataset) {
    if (dataset == dataset_)
        return;
    if (dataset_)
        std::erase(dataset_->sources_, this);
    dataset_ = dataset;
    if (dataset_)
        dataset_->sources_.push_back(this);
    // Sent on a detach too, when Active already answers false.
    OnStateChange();
    OnDataChange(nullptr);
}

bool DataSource::Active() const {
    return dataset_ && dataset_->Active();
}

bool DataSource::Editing() const {
    return dataset_ && dataset_->Editing();
}

bool DataSource::Edit() {
    if (Active() && dataset_->AutoEdit() && dataset_->CanModify())
        dataset_->Edit();
    return Editing();
}

}  // namespace platform
