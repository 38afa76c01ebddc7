/*
 * Relays a dataset's events to the links registered with a data source and to the source's own
 * callbacks. Events enter through dispatch, which drops them while the source is disabled and
 * otherwise passes them to tell; tell serves the links first, then onStateChange or onDataChange.
 * Dataset, source and link point at one another without ownership, so destroying or rewiring one
 * of them must undo the registration on the other side.
 */
#include "platform/db/DataSource.h"

#include <algorithm>

namespace db {

DataLink::~DataLink() {
    if (source_) source_->removeLink(this);
}

// removeLink clears source_ and addLink sets it, so activeChanged runs last and the link already
// sees its new source, or none.
void DataLink::setDataSource(DataSource* source) {
    if (source == source_) return;
    if (source_) source_->removeLink(this);
    if (source) source->addLink(this);
    activeChanged();
}

Dataset* DataLink::dataset() const { return source_ ? source_->dataset() : nullptr; }

bool DataLink::active() const {
    return source_ && source_->enabled() && source_->dataset() && source_->dataset()->active();
}

bool DataLink::edit() {
    Dataset* d = dataset();
    if (!d || !active()) return false;
    // Only Browse needs the switch; a dataset already in Edit or Insert just yields true below.
    if (source_->autoEdit() && d->state() == DatasetState::Browse) d->edit();
    return d->editing();
}

DataSource::DataSource(Dataset* dataset) { setDataset(dataset); }

DataSource::~DataSource() {
    // Quietly: whoever would hear of it is going away too.
    if (dataset_) std::erase(dataset_->sources_, this);
    // Links may outlive the source. With source_ null, their destructors do not call removeLink on
    // it.
    for (DataLink* l : links_) l->source_ = nullptr;
}

void DataSource::setDataset(Dataset* dataset) {
    if (dataset == dataset_) return;
    if (dataset_) std::erase(dataset_->sources_, this);
    dataset_ = dataset;
    if (dataset_) dataset_->sources_.push_back(this);
    dispatch(DataEvent::Active, nullptr);
}

void DataSource::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // dispatch would swallow the event when the source has just been switched off.
    tell(DataEvent::Active, nullptr);  // the links hear of the change either way
}

DatasetState DataSource::state() const { return dataset_ && enabled_ ? dataset_->state() : DatasetState::Inactive; }

void DataSource::addLink(DataLink* link) {
    links_.push_back(link);
    link->source_ = this;
}

void DataSource::removeLink(DataLink* link) {
    std::erase(links_, link);
    link->source_ = nullptr;
}

void DataSource::dispatch(DataEvent event, Field* field) {
    if (enabled_) tell(event, field);
}

void DataSource::tell(DataEvent event, Field* field) {
    auto links = links_;  // a link may unregister while it is told
    for (DataLink* l : links) {
        switch (event) {
        case DataEvent::Active: l->activeChanged(); break;
        case DataEvent::State: l->stateChanged(); break;
        case DataEvent::Record: l->recordChanged(); break;
        // A Field event must come with a field, since the pointer is dereferenced here.
        case DataEvent::Field: l->fieldChanged(*field); break;
        case DataEvent::DataSet: l->dataSetChanged(); break;
        case DataEvent::UpdateData: l->updateData(); break;
        }
    }
    switch (event) {
    case DataEvent::Active:
    case DataEvent::State:
        if (onStateChange) onStateChange(*this);
        break;
    case DataEvent::Record:
    case DataEvent::DataSet:
    case DataEvent::Field:
        if (onDataChange) onDataChange(*this, field);
        break;
    case DataEvent::UpdateData: break;
    }
}

}  // namespace db
