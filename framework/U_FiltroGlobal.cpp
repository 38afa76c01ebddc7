/*
 * Builds a filtered and ordered SELECT around a list's SQL. Filtro saves the query's parameters
 * and fills the field lists; the operator buttons then append conditions to MemoWhere, which is
 * the only store of the criterion, while ListFieldOrderSelect holds the ordering. The OK step,
 * runOk, joins both with SQL_MAINTABLE and CONDICAO_EXTRA, so these have to be set beforehand, and
 * opens a variant without rows in Query1 to let the database judge the text. Only a statement that
 * passed is returned as new; the caller's query itself is read but not changed.
 */
#include "framework/U_FiltroGlobal.h"

#include "framework/SqlClauses.h"

#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/Memo.h"
#include "platform/forms/PageControl.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace {

// Marks a descending item in ListFieldOrderSelect. The mark is part of the item's text, and the
// places that cut it off count on its length of 5.
const char* const kDesc = " desc";

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool blank(const std::string& text) { return db::trimmed(text).empty(); }

// A name in double quotes (inner quotes doubled) without them; other text as it is.
std::string unquotedName(const std::string& text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return text;
    std::string out;
    // Walks between the outer quotes and steps over the second of two inner ones: "A""B" gives
    // A"B.
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        out += text[i];
        if (text[i] == '"' && i + 2 < text.size() && text[i + 1] == '"') ++i;
    }
    return out;
}

// Whether the name can stand in SQL without quotes (an ordinary upper-case name).
bool plainName(const std::string& name) {
    if (name.empty() || !std::isupper(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) && c != '_' &&
            c != '$' && c != '#')
            return false;
    return true;
}

// A number as typed ("-1,5", "+007", "3.") written canonically with a
// decimal point ("-1.5", "7", "3"); false when the text is not a number.
bool canonicalNumber(const std::string& typed, std::string& out) {
    // Accepts one sign, digits and at most one comma or point. What follows must be the end of the
    // text, so "1.234,5" is refused: the point starts the fraction 234 and the comma is left over.
    // A lone sign or separator has no digits and is refused too.
    const std::string text = db::trimmed(typed);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::string whole, fraction;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) whole += text[i++];
    if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) fraction += text[i++];
    }
    if (i != text.size() || (whole.empty() && fraction.empty())) return false;
    out = canonicalSqlNumber(std::move(whole), std::move(fraction), negative);
    return true;
}

// The items of an ordering text: comma-separated names, each optionally
// followed by " desc", quoted names unquoted.
std::vector<std::string> orderingItems(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    // The last item has no comma, so the end of the text stands in for it; start then becomes size
    // + 1 and ends the loop. Empty items, as in "A,,B", are skipped.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string item = db::trimmed(text.substr(start, comma - start));
        start = comma + 1;
        if (item.empty()) continue;
        // The direction is cut off before unquoting, since in "Nome" DESC the closing quote is not
        // the last character. Either case is accepted and stored as the lower-case mark the other
        // methods look for. More than 5 characters are required so that a name remains.
        const bool desc = item.size() > 5 && db::upperCase(item.substr(item.size() - 5)) == " DESC";
        if (desc) item = db::trimmed(item.substr(0, item.size() - 5));
        item = unquotedName(item);
        if (!item.empty()) items.push_back(desc ? item + kDesc : item);
    }
    return items;
}

forms::SpeedButton* makeButton(forms::Form* form, forms::Control* parent, const char* name, const char* caption,
                               int left, int top, int width, int height) {
    auto* b = new forms::SpeedButton(form, parent, name, caption);
    b->setBounds(left, top, width, height);
    return b;
}

forms::Label* makeLabel(forms::Form* form, forms::Control* parent, const char* name, const char* caption, int left,
                        int top) {
    auto* l = new forms::Label(form, parent, name, caption);
    l->setBounds(left, top, 150, 16);
    return l;
}

}  // namespace

TF_FiltroGlobal::TF_FiltroGlobal(forms::Component* owner, std::string name) : TFilter(owner, std::move(name)) {
    setCaption("Filtro");
    setBounds(0, 0, 620, 430);
    Query1 = std::make_unique<db::Query>("Query1");
    Query1->setDatabaseName("Data_Base");

    PageControl1 = new forms::PageControl(this, this, "PageControl1");
    PageControl1->setAlign(forms::Align::client);

    TabSheet1 = new forms::TabSheet(this, PageControl1, "TabSheet1", "Critério de Seleção");
    Label1 = makeLabel(this, TabSheet1, "Label1", "Campos disponíveis", 8, 6);
    ListFieldWhere = new forms::ListBox(this, TabSheet1, "ListFieldWhere");
    ListFieldWhere->setBounds(8, 24, 170, 310);
    Label2 = makeLabel(this, TabSheet1, "Label2", "Critério", 190, 6);
    MemoWhere = new forms::Memo(this, TabSheet1, "MemoWhere");
    MemoWhere->setBounds(190, 24, 408, 150);
    SpeedButton1 = makeButton(this, TabSheet1, "SpeedButton1", "&Limpar", 190, 180, 80, 25);
    SpeedButton2 = makeButton(this, TabSheet1, "SpeedButton2", "&Restaurar", 276, 180, 80, 25);
    GroupBox1 = new forms::GroupBox(this, TabSheet1, "GroupBox1", "Operadores");
    GroupBox1->setBounds(190, 212, 408, 122);

    // Places a button in a grid of six columns, each 64 wide with a gap of 2. A span of 2 also
    // covers the gap between: 64 * 2 + 2 = 130, so a button from column 0 ends at 140 and column 2
    // starts at 10 + 2 * 66 = 142.
    const auto op = [this](const char* name, const char* caption, const char* hint, int column, int row, int span = 1) {
        constexpr int w = 64, h = 25, gap = 2;
        forms::SpeedButton* b = makeButton(this, GroupBox1, name, caption, 10 + column * (w + gap), 20 + row * (h + 8),
                                           w * span + gap * (span - 1), h);
        if (hint) b->setHint(hint);
        return b;
    };
    B_Igual = op("B_Igual", "=", "Igual", 0, 0);
    B_Diferente = op("B_Diferente", "<>", "Diferente", 1, 0);
    B_Menor = op("B_Menor", "<", "Menor", 2, 0);
    B_Maior = op("B_Maior", ">", "Maior", 3, 0);
    B_MenorIgual = op("B_MenorIgual", "<=", "Menor ou Igual", 4, 0);
    B_MaiorIgual = op("B_MaiorIgual", ">=", "Maior ou Igual", 5, 0);
    B_IniciadoPor = op("B_IniciadoPor", "Iniciado por", nullptr, 0, 1, 2);
    B_Contendo = op("B_Contendo", "Contendo", nullptr, 2, 1, 2);
    B_FinalizadoPor = op("B_FinalizadoPor", "Finalizado por", nullptr, 4, 1, 2);
    B_Periodo = op("B_Periodo", "Período", nullptr, 0, 2, 2);
    B_E = op("B_E", "E", nullptr, 2, 2);
    B_OU = op("B_OU", "OU", nullptr, 3, 2);
    B_AbreParenteses = op("B_AbreParenteses", "(", "Abre Parênteses", 4, 2);
    B_FechaParenteses = op("B_FechaParenteses", ")", "Fecha Parênteses", 5, 2);

    TabSheet2 = new forms::TabSheet(this, PageControl1, "TabSheet2", "Classificação");
    Label3 = makeLabel(this, TabSheet2, "Label3", "Campos disponíveis", 8, 6);
    ListFieldOrder = new forms::ListBox(this, TabSheet2, "ListFieldOrder");
    ListFieldOrder->setBounds(8, 24, 220, 310);
    B_adiciona = makeButton(this, TabSheet2, "B_adiciona", "&Adiciona >>", 246, 100, 110, 25);
    B_Remove = makeButton(this, TabSheet2, "B_Remove", "<< &Remove", 246, 132, 110, 25);
    ckDesc = new forms::CheckBox(this, TabSheet2, "ckDesc", "Decrescente");
    ckDesc->setBounds(246, 170, 110, 20);
    Label4 = makeLabel(this, TabSheet2, "Label4", "Classificar por", 374, 6);
    ListFieldOrderSelect = new forms::ListBox(this, TabSheet2, "ListFieldOrderSelect");
    ListFieldOrderSelect->setBounds(374, 24, 224, 310);
    PageControl1->setActivePage(TabSheet1);

    B_OK->onClick = [this](forms::Component* sender) { B_OKClick(sender); };
    B_Cancela->onClick = [this](forms::Component* sender) { B_CancelaClick(sender); };
    SpeedButton1->onClick = [this](forms::Component* sender) { SpeedButton1Click(sender); };
    SpeedButton2->onClick = [this](forms::Component* sender) { SpeedButton2Click(sender); };
    B_adiciona->onClick = [this](forms::Component* sender) { B_adicionaClick(sender); };
    B_Remove->onClick = [this](forms::Component* sender) { B_RemoveClick(sender); };
    ListFieldOrder->onDblClick = [this](forms::Component* sender) { B_adicionaClick(sender); };
    ListFieldOrderSelect->onDblClick = [this](forms::Component* sender) { B_RemoveClick(sender); };
    B_Igual->onClick = [this](forms::Component*) { compare("Valor igual a", "="); };
    B_Diferente->onClick = [this](forms::Component*) { compare("Diferente de", "<>"); };
    B_Menor->onClick = [this](forms::Component*) { compare("Menor que", "<"); };
    B_Maior->onClick = [this](forms::Component*) { compare("Maior que", ">"); };
    B_MenorIgual->onClick = [this](forms::Component*) { compare("Menor ou igual a", "<="); };
    B_MaiorIgual->onClick = [this](forms::Component*) { compare("Maior ou igual a", ">="); };
    B_IniciadoPor->onClick = [this](forms::Component*) { like("Iniciado por", false, true); };
    B_Contendo->onClick = [this](forms::Component*) { like("Contendo", true, true); };
    B_FinalizadoPor->onClick = [this](forms::Component*) { like("Finalizado por", true, false); };
    B_Periodo->onClick = [this](forms::Component*) { between(); };
    B_E->onClick = [this](forms::Component*) { append(" AND "); };
    B_OU->onClick = [this](forms::Component*) { append(" OR "); };
    B_AbreParenteses->onClick = [this](forms::Component*) { append(" ( "); };
    B_FechaParenteses->onClick = [this](forms::Component*) { append(" ) "); };
}

TF_FiltroGlobal::~TF_FiltroGlobal() = default;

std::string TF_FiltroGlobal::Filtro(db::Query& MainTable, bool Oculto) {
    // Kept as a plain pointer for selectedField, so the query has to stay alive while the operator
    // buttons can be used.
    MTable = &MainTable;
    ParametersValues.clear();
    for (auto& p : MainTable.params()) ParametersValues.push_back({p->value(), p->name(), p->dataType()});
    ParametersCount = static_cast<int>(ParametersValues.size());

    ListFieldWhere->clear();
    ListFieldOrder->clear();
    for (const db::Field* field : MainTable.fields()) {
        const std::string& name = field->fieldName();
        ListFieldWhere->addItem(name);
        // A field already chosen for the ordering, in either direction, is not offered again. The
        // chosen list survives from an earlier run or from setOrdering.
        if (ListFieldOrderSelect->indexOf(name) < 0 && ListFieldOrderSelect->indexOf(name + kDesc) < 0)
            ListFieldOrder->addItem(name);
    }
    // The text SpeedButton2Click brings back: the criterion as it stood when this run began.
    StrWhere = MemoWhere->text();

    if (Oculto) {
        // runOk has already shown the database's message, so the abort only keeps the caller from
        // going on with a refused filter.
        if (!runOk()) throw db::Abort();
        return ResultCommand;
    }
    return showModal() == forms::mrOk ? ResultCommand : MainTable.sql().text();
}

std::string TF_FiltroGlobal::ordering() const {
    std::string text;
    for (const std::string& item : ListFieldOrderSelect->items()) text += (text.empty() ? "" : ",") + item;
    return text;
}

// Replaces the chosen items without touching ListFieldOrder; the next call of Filtro rebuilds that
// list to match.
void TF_FiltroGlobal::setOrdering(const std::string& text) { ListFieldOrderSelect->setItems(orderingItems(text)); }

bool TF_FiltroGlobal::runOk() {
    const std::string criterion = MemoWhere->text();
    std::string condition;
    // Both parts get their own parentheses because AND binds tighter than OR. The criterion A = 1
    // OR B = 2 with the extra condition C = 3 becomes (A = 1 OR B = 2) AND (C = 3); without them C
    // = 3 would limit only B = 2.
    if (!blank(criterion) && !blank(CONDICAO_EXTRA)) condition = "(" + criterion + ") AND (" + CONDICAO_EXTRA + ")";
    else if (!blank(criterion)) condition = "(" + criterion + ")";
    else if (!blank(CONDICAO_EXTRA)) condition = "(" + CONDICAO_EXTRA + ")";
    condition = db::trimmed(condition);

    std::string order;
    for (const std::string& item : ListFieldOrderSelect->items()) {
        std::string written;
        // A name with lower-case letters or blanks needs quotes, since Oracle reads an unquoted
        // name as upper case. In a descending item the quotes go round the name alone, with the
        // direction after them.
        if (endsWith(item, kDesc)) written = quotedSqlName(item.substr(0, item.size() - 5)) + kDesc;
        else written = plainName(item) ? item : quotedSqlName(item);
        order += (order.empty() ? "" : ",") + written;
    }
    const std::string select = "SELECT * FROM ( " + SQL_MAINTABLE + ") X";
    const std::string orderBy = order.empty() ? std::string() : std::string(kClausulaOrderBy) + " order by " + order;
    ResultCommand = select + (condition.empty() ? "" : " where " + condition) + orderBy;
    // The test statement has the same criterion and ordering, so errors in either show up, but 1 =
    // 0 keeps it from returning rows. As the condition is already in parentheses, the added AND
    // applies to all of it.
    SQLCommand = select + (condition.empty() ? " where 1 = 0" : " where " + condition + " and 1 = 0") + orderBy;

    try {
        Query1->close();
        Query1->sql().setText(SQLCommand);
        // Parameters are matched by name, because the criterion is free text and may bring in or
        // repeat parameters; a saved one the statement does not use is passed over.
        for (const TParameterValue& saved : ParametersValues)
            if (db::Param* p = Query1->params().findParam(saved.Name)) {
                p->setValue(saved.Value);
                p->setDataType(saved.DataType);
            }
        Query1->open();
        Query1->close();
    } catch (const std::exception& e) {
        Query1->close();
        forms::messageDlg(
            "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r" + std::string(e.what()),
            forms::MsgKind::error, {forms::MsgButton::ok});
        return false;
    }
    return true;
}

void TF_FiltroGlobal::B_OKClick(forms::Component*) {
    // Aborting before the modal result is set keeps the dialog open, with the criterion still
    // there to correct.
    if (!runOk()) throw db::Abort();
    setModalResult(forms::mrOk);
    if (!isModal()) close();
}

void TF_FiltroGlobal::B_CancelaClick(forms::Component*) {
    setModalResult(forms::mrCancel);
    if (!isModal()) close();
}

void TF_FiltroGlobal::SpeedButton1Click(forms::Component*) { MemoWhere->clear(); }
void TF_FiltroGlobal::SpeedButton2Click(forms::Component*) { MemoWhere->setText(StrWhere); }

void TF_FiltroGlobal::B_adicionaClick(forms::Component*) {
    const int index = ListFieldOrder->itemIndex();
    if (index < 0) return;
    // The name is copied before the item is deleted, because the index no longer points to it
    // afterwards.
    const std::string name = ListFieldOrder->item(index);
    ListFieldOrder->deleteItem(index);
    ListFieldOrderSelect->addItem(ckDesc->checked() ? name + kDesc : name);
}

void TF_FiltroGlobal::B_RemoveClick(forms::Component*) {
    const int index = ListFieldOrderSelect->itemIndex();
    if (index < 0) return;
    std::string name = ListFieldOrderSelect->item(index);
    ListFieldOrderSelect->deleteItem(index);
    // The mark goes, so the field returns under its bare name, which MTable can find. It is added
    // at the end of the list, not at its former place.
    if (endsWith(name, kDesc)) name.erase(name.size() - 5);
    ListFieldOrder->addItem(name);
}

const db::Field* TF_FiltroGlobal::selectedField() const {
    const int index = ListFieldWhere->itemIndex();
    if (index < 0 || !MTable) return nullptr;
    return MTable->findField(ListFieldWhere->item(index));
}

// Writes a typed value as an SQL literal chosen by the field's type. On false the user has already
// been told why, so callers just return and leave the memo as it was.
bool TF_FiltroGlobal::formatValue(const db::Field& field, const std::string& value, std::string& out) const {
    switch (field.dataType()) {
    case db::DataType::String:
    case db::DataType::Memo: out = quotedSqlText(value); return true;
    case db::DataType::Date:
    case db::DataType::DateTime:
        if (sqlShortDate(value, out)) {
            // The date text has to be in the layout of this mask; naming the mask makes the result
            // independent of the session's date format.
            out = "TO_DATE('" + out + "', 'DD-MM-YYYY')";
            return true;
        }
        forms::messageDlg("Data Inválida!\nEstilo válido : DD/MM/AAAA", forms::MsgKind::error, {forms::MsgButton::ok});
        return false;
    default:
        // Other types count as numbers: "1,5" is written as 1.5, and text that is no number is
        // refused, so it cannot enter the statement unquoted.
        if (canonicalNumber(value, out)) return true;
        forms::messageDlg("O valor \"" + value + "\" não é um número válido para o campo " + field.fieldName() + "!",
                          forms::MsgKind::error, {forms::MsgButton::ok});
        return false;
    }
}

void TF_FiltroGlobal::append(const std::string& text) { MemoWhere->setText(MemoWhere->text() + text); }

// Appends one comparison to the memo. The value is asked for before the field is checked; a
// cancelled box leaves Valor empty, and nothing is added. For a numeric field, >= with "1,5" adds
// the quoted field name followed by >= 1.5. Joining it to an earlier condition is up to the user,
// through the E and OU buttons.
void TF_FiltroGlobal::compare(const char* caption, const char* op) {
    Valor.clear();
    if (!forms::inputQuery(caption, "", Valor)) Valor.clear();
    const db::Field* field = selectedField();
    if (!field) {
        forms::messageDlg("Selecione um campo disponível!", forms::MsgKind::error, {forms::MsgButton::ok});
        return;
    }
    if (Valor.empty()) return;
    std::string formatted;
    if (!formatValue(*field, Valor, formatted)) return;
    append(" " + quotedSqlName(field->fieldName()) + " " + op + " " + formatted);
}

// Appends a LIKE condition, treating the value as text whatever the field's type. Unlike compare,
// it checks the field before asking and reports a missing one by an exception.
void TF_FiltroGlobal::like(const char* caption, bool percentBefore, bool percentAfter) {
    const db::Field* field = selectedField();
    if (!field) throw std::runtime_error("Nenhum campo foi selecionado !");
    Valor.clear();
    if (!forms::inputQuery(caption, "", Valor)) Valor.clear();
    const std::string text = db::trimmed(Valor);
    if (text.empty()) return;
    // The wildcards are added before quoting so that they end up inside the literal: "ana" becomes
    // ana% for Iniciado por, %ana% for Contendo and %ana for Finalizado por.
    const std::string pattern = std::string(percentBefore ? "%" : "") + text + (percentAfter ? "%" : "");
    append(" " + quotedSqlName(field->fieldName()) + " like " + quotedSqlText(pattern));
}

void TF_FiltroGlobal::between() {
    const db::Field* field = selectedField();
    if (!field) {
        forms::messageDlg("Selecione um campo disponível!", forms::MsgKind::error, {forms::MsgButton::ok});
        return;
    }
    std::string first, last;
    if (!forms::inputQuery("Valor Inicial", "", first)) first.clear();
    if (!forms::inputQuery("Valor Final", "", last)) last.clear();
    Valor = last;
    std::string from, to;
    // The end value is not formatted once the start value has failed, so a single message appears.
    // BETWEEN includes both ends.
    if (!formatValue(*field, first, from) || !formatValue(*field, last, to)) return;
    append(" " + quotedSqlName(field->fieldName()) + " BETWEEN " + from + " AND " + to);
}
