/*
 * Wraps a Qt date edit as a control that speaks in day numbers, with the editor's minimum date
 * standing for no date. date() asks empty() first, so the minimum comes out as day 0, and
 * setDate() maps day 0 back to it. A date change in the editor fires onChange, but reaches
 * userEdited() only when setDate() did not cause it.
 */
#include "platform/forms/DateEdit.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>

namespace forms {
namespace {

const QDate dayZero(1899, 12, 30);
// The edit's minimum stands for the empty date.
const QDate emptyDate(1752, 9, 14);

// A date typed over the whole text shown: the edit would refuse the first
// digit (it leaves no date), so typing starts over in the day instead.
class TypeOver : public QObject {
public:
    using QObject::QObject;

protected:
    // Every path returns false, so the key still reaches the edit; the filter only selects the
    // section the digit will go into.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* edit = static_cast<QDateEdit*>(watched);
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (edit->isReadOnly() || typed.size() != 1 || !typed.front().isDigit()) return false;
        QLineEdit* line = edit->findChild<QLineEdit*>();
        if (!line || !line->hasSelectedText() || line->selectedText() != line->text()) return false;
        if (edit->date() == emptyDate) edit->setDate(QDate::currentDate());  // the blank edit has no sections
        edit->setSelectedSection(QDateTimeEdit::DaySection);
        return false;
    }
};

}  // namespace

// Rounds down, also before day zero: 1.75 gives 31/12/1899 and -0.5 gives 29/12/1899.
QDate toQDate(db::DateTime date) { return dayZero.addDays(qint64(std::floor(date.days))); }
db::DateTime fromQDate(const QDate& date) { return db::DateTime{double(dayZero.daysTo(date))}; }

DateEdit::DateEdit(Component* owner, Control* parent, std::string name)
    : Control(owner, parent, new QDateEdit(), std::move(name)) {
    QDateEdit* e = editor();
    e->setCalendarPopup(true);
    e->setDisplayFormat("dd/MM/yyyy");
    e->setMinimumDate(emptyDate);
    // Qt shows this text in place of the date whenever the date equals the minimum, which is what
    // makes the empty date look blank.
    e->setSpecialValueText(" ");
    e->setDate(emptyDate);
    e->resize(121, 21);
    // The edit is the filter's parent and deletes it.
    e->installEventFilter(new TypeOver(e));
    // Connected after the set-up above, so giving the editor its first date fires no event.
    QObject::connect(e, &QDateEdit::dateChanged, e, [this] {
        fire(onChange);
        if (!settingDate_) userEdited();
    });
    if (QCalendarWidget* calendar = e->calendarWidget())
        QObject::connect(calendar, &QCalendarWidget::clicked, e, [this] { fire(onCloseUp); });
}

void DateEdit::pickFromCalendar(db::DateTime date) {
    // Goes to the editor directly, leaving settingDate_ false, so a changed date counts as the
    // user's edit. Picking the day already shown changes nothing but still fires onCloseUp.
    editor()->setDate(toQDate(date));
    fire(onCloseUp);
}

QDateEdit* DateEdit::editor() const { return static_cast<QDateEdit*>(widget()); }

db::DateTime DateEdit::date() const { return empty() ? db::DateTime{} : fromQDate(editor()->date()); }

void DateEdit::setDate(db::DateTime date) {
    // The editor signals the change during its setDate call, so the flag must cover exactly that
    // call.
    settingDate_ = true;
    editor()->setDate(date.days == 0 ? emptyDate : toQDate(date));
    settingDate_ = false;
}

bool DateEdit::empty() const { return editor()->date() == emptyDate; }
bool DateEdit::readOnly() const { return editor()->isReadOnly(); }
void DateEdit::setReadOnly(bool on) { editor()->setReadOnly(on); }
bool DateEdit::keyboardTracking() const { return editor()->keyboardTracking(); }
void DateEdit::setKeyboardTracking(bool on) { editor()->setKeyboardTracking(on); }

DateEdit::~DateEdit() { quiet(); }

}  // namespace forms
