/*
 * Fills a pick-only combo box from a dataset and translates between the chosen row and its key.
 * keys_ runs parallel to the box's items, so an item index is also an index into keys_. Setting
 * the source, key field or list field rebuilds both, so these may come in any order; the list
 * stays empty until the fields are found. load and store carry the key between the box and the
 * bound field.
 */
#include "platform/forms/DBLookupComboBox.h"

#include "platform/db/Convert.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>

#include <algorithm>

namespace forms {

namespace {

// Eats the mouse, wheel and key input that would open or change a read-only
// box; Tab and Shift+Tab still move the focus on.
class ReadOnlyInput : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Applies to presses and releases alike.
            return key != Qt::Key_Tab && key != Qt::Key_Backtab;
        }
        default: return false;
        }
    }
};

}  // namespace

DBLookupComboBox::DBLookupComboBox(Component* owner, Control* parent, std::string name)
    : DataAware(owner, parent, std::move(name)) {
    setStyle(ComboStyle::dropDownList);
}

DBLookupComboBox::~DBLookupComboBox() {
    quiet();
    list_.detach();
    // The blocker goes before the widget, which the Control base deletes later.
    if (widget() && inputBlocker_) widget()->removeEventFilter(inputBlocker_.get());
}

void DBLookupComboBox::setReadOnly(bool on) {
    // An unchanged value returns early, so a blocker exists exactly while the box is read-only.
    if (on == readOnly_) return;
    readOnly_ = on;
    if (on) {
        inputBlocker_ = std::make_unique<ReadOnlyInput>();
        widget()->installEventFilter(inputBlocker_.get());
    } else {
        widget()->removeEventFilter(inputBlocker_.get());
        inputBlocker_.reset();
    }
}

void DBLookupComboBox::setListSource(db::DataSource* source) {
    list_.setDataSource(source);
    rebuild();
}

void DBLookupComboBox::setKeyField(const std::string& name) {
    keyField_ = name;
    rebuild();
}

void DBLookupComboBox::setListField(const std::string& name) {
    listField_ = name;
    rebuild();
}

void DBLookupComboBox::rebuild() {
    // Read first, because keyValue needs both the old keys_ and the old index.
    const db::Value chosen = keyValue();
    keys_.clear();
    clear();
    db::Dataset* ds = list_.active() ? list_.dataset() : nullptr;
    db::Field* key = ds && !keyField_.empty() ? ds->findField(keyField_) : nullptr;
    // Without a list field the key itself is shown.
    db::Field* shown = ds ? ds->findField(listField_.empty() ? keyField_ : listField_) : nullptr;
    if (key && shown) {
        for (int row = 0; row < ds->recordCount(); ++row) {
            // One key for each added item, in the same order; anything that adds items elsewhere
            // would break the match.
            keys_.push_back(ds->valueAt(row, *key));
            addItem(db::toText(ds->valueAt(row, *shown)));
        }
    }
    // A bound field decides the choice; otherwise the earlier key is looked up again and the
    // choice is cleared if it has gone.
    if (field()) load(field());
    else setKeyValue(chosen);
}

db::Value DBLookupComboBox::keyValue() const {
    const int index = itemIndex();
    // No choice, or an index without a key, gives a default db::Value.
    return index >= 0 && index < int(keys_.size()) ? keys_[std::size_t(index)] : db::Value{};
}

void DBLookupComboBox::setKeyValue(const db::Value& key) {
    const auto it = std::find_if(keys_.begin(), keys_.end(), [&](const db::Value& k) {
        // Keys are compared as text, so their types may differ. A null key matches nothing, not
        // even a null in the list, and the first of equal keys wins. With keys 10, 20, 30, key 20
        // gives index 1.
        return !db::isNull(key) && db::toText(k) == db::toText(key);
    });
    setItemIndex(it == keys_.end() ? -1 : int(it - keys_.begin()));
}

void DBLookupComboBox::load(db::Field* field) { setKeyValue(field ? field->value() : db::Value{}); }
// With nothing chosen this writes the default db::Value to the field.
void DBLookupComboBox::store(db::Field& field) { field.setValue(keyValue()); }

}  // namespace forms
