#pragma once
// Connects data-aware controls and grids to a dataset. Controls register a
// DataLink and hear of the dataset's changes through it.
#include "platform/db/Dataset.h"

#include <functional>
#include <vector>

namespace db {

class DataSource;

// The observer a control or grid implements. Notifications arrive while the
// data source is enabled and the dataset's controls are not disabled.
class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* dataSource() const { return source_; }
    // Registers with the data source (nullptr unregisters).
    void setDataSource(DataSource* source);
    Dataset* dataset() const;
    // The dataset is open and the data source enabled.
    bool active() const;
    // Puts the dataset in edit when the data source allows automatic editing;
    // returns whether the dataset is in Edit or Insert afterwards.
    bool edit();

    // The dataset opened or closed (or the link's dataset changed).
    virtual void activeChanged() {}
    // Browse / Edit / Insert changed.
    virtual void stateChanged() {}
    // The current record moved, or the whole record was reloaded (cancel, post).
    virtual void recordChanged() {}
    // One field of the current record got a new value.
    virtual void fieldChanged(Field& /*field*/) {}
    // Rows were added, removed, refreshed or re-filtered.
    virtual void dataSetChanged() {}
    // Before post: write the control's pending text into its field.
    virtual void updateData() {}

private:
    friend class DataSource;
    DataSource* source_ = nullptr;
};

class DataSource {
public:
    explicit DataSource(Dataset* dataset = nullptr);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    Dataset* dataset() const { return dataset_; }
    void setDataset(Dataset* dataset);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool on) { autoEdit_ = on; }
    // The dataset's state; Inactive without a dataset or while disabled.
    DatasetState state() const;

    const std::vector<DataLink*>& links() const { return links_; }

    // After the current record moved or changed; `field` is set when one
    // field changed, nullptr otherwise.
    std::function<void(DataSource&, Field* field)> onDataChange;
    std::function<void(DataSource&)> onStateChange;

private:
    friend class DataLink;
    friend class Dataset;
    void addLink(DataLink* link);
    void removeLink(DataLink* link);
    void dispatch(DataEvent event, Field* field);
    void tell(DataEvent event, Field* field);

    Dataset* dataset_ = nullptr;
    bool enabled_ = true;
    bool autoEdit_ = true;
    std::vector<DataLink*> links_;
};

}  // namespace db
