/*
 * Runs a lookup described by parametrosPesquisa and returns the chosen values as text, from one
 * row or from all rows ticked in a SEL column. Open wraps the caller's SQL, opens it, binds a
 * fixed set of grid columns to its fields and shows the window, whose onShow runs a first search.
 * readyToSearch and extraConditions add the choice between active and inactive rows. Ticks are
 * edits kept in the query, so chosenValues has to read them before the scope guard closes it and
 * resets the parameters.
 */
#include "framework/U_PesquisaGlobal5Report.h"

#include "platform/core/ScopeGuard.h"
#include "platform/core/ValueRollback.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Menu.h"
#include "platform/grid/TableView.h"

#include <algorithm>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// Fields beyond the ninth data field get no grid column, but they stay in the search list and can
// still be the result field.
constexpr int kDataColumns = 9;
constexpr int kCheckWidth = 28;
// The number is the same colour with blue in the high byte: 106 * 65536 + 36 * 256 + 10 = 6956042.
const QColor kSelectedBackground(10, 36, 106);  // 6956042

int asInt(const db::Value& v, int fallback) {
    // Only Null gives the fallback; another value has to convert to an integer.
    return db::isNull(v) ? fallback : int(db::toInteger(v, "parametrosPesquisa"));
}

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(forms::Component* owner, std::string name)
    : LookupWindow(owner, std::move(name), "B_Localiza", "&Localizar",
                   {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}) {
    setBounds(0, 0, 720, 460);
    B_Localiza = searchButton();
    B_Localiza->setHint("Localiza um registro");
    // Ticking a row edits and posts the query's SEL field. With cached updates the post stays in
    // the query and is not sent to the database.
    Query.setCachedUpdates(true);

    pnlAtivo = new forms::Panel(this, Panel1, "pnlAtivo");
    pnlAtivo->setBounds(600, 0, 110, 62);
    pnlAtivo->setAlign(forms::Align::right);
    chkAtivos = new forms::CheckBox(this, pnlAtivo, "chkAtivos", "Ativos");
    chkAtivos->setBounds(10, 14, 90, 17);
    chkAtivos->setChecked(true);
    chkInativos = new forms::CheckBox(this, pnlAtivo, "chkInativos", "Inativos");
    chkInativos->setBounds(10, 34, 90, 17);
    Word_Search->setBounds(286, 20, 300, 22);

    pnlMultiplasSelecao = new forms::Panel(this, this, "pnlMultiplasSelecao");
    pnlMultiplasSelecao->setBounds(0, 0, 720, 34);
    pnlMultiplasSelecao->setAlign(forms::Align::bottom);
    const auto button = [this](const char* buttonName, const char* caption, int left) {
        auto* b = new forms::Button(this, pnlMultiplasSelecao, buttonName, caption);
        b->setBounds(left, 5, 120, 24);
        return b;
    };
    b_SelecionarTodos = button("b_SelecionarTodos", "Selecionar Todos", 8);
    b_DesmarcarTodos = button("b_DesmarcarTodos", "Desmarcar Todos", 134);
    b_InverterSelecao = button("b_InverterSelecao", "Inverter Seleção", 260);

    cxGrid1DBTableView1 = new grid::TableView(this, this, "cxGrid1DBTableView1");
    grdColunSelecionado = &cxGrid1DBTableView1->createColumn("grdColunSelecionado", "SEL");
    // The same "1" and "0" are written by markRows and the double click, and chosenValues looks
    // for "1".
    grdColunSelecionado->setCheckBox("1", "0");
    grdColunSelecionado->setWidth(kCheckWidth);
    // The names count from 1 but the vector from 0: grdColuna1 is grdColunas[0].
    for (int i = 1; i <= kDataColumns; ++i) {
        grid::GridColumn& c = cxGrid1DBTableView1->createColumn("grdColuna" + std::to_string(i), {});
        c.setEditable(false);
        grdColunas.push_back(&c);
    }
    grdAtivo = &cxGrid1DBTableView1->createColumn("grdAtivo", {});
    grdAtivo->setEditable(false);
    grdAtivo->setVisible(false);
    setGrid(cxGrid1DBTableView1);
    cxGrid1DBTableView1->onDblClick = [this](forms::Component*) {
        // In multiple selection the double-clicked row is ticked first, so that chosenValues
        // includes it along with rows ticked earlier.
        if (parametrosPesquisa.utilizaMultiplasSelecao && Query.active() && !Query.isEmpty()) {
            if (db::Field* sel = Query.findField("SEL")) {
                Query.edit();
                sel->setAsString("1");
                Query.post();
            }
        }
        chooseOk();
    };
    cxGrid1DBTableView1->onCellStyle = [this](const grid::CellContext& cell, grid::CellStyle& style) {
        // Tested first, so a focused inactive row is white on blue and turns red only when the
        // focus leaves it.
        if (cell.focused) {
            style.textColor = Qt::white;
            style.background = kSelectedBackground;
        } else if (pnlAtivo->visible() && db::toText(cell.value(parametrosPesquisa.nomeCampoAtivo)) != "1") {
            style.textColor = Qt::red;
        } else {
            style.textColor = Qt::black;
        }
    };

    onShow = [this](forms::Component* sender) { showing(sender); };
    chkAtivos->onClick = [this](forms::Component* sender) { chkAtivosClick(sender); };
    chkInativos->onClick = [this](forms::Component* sender) { chkAtivosClick(sender); };
    b_SelecionarTodos->onClick = [this](forms::Component* sender) { b_SelecionarTodosClick(sender); };
    b_DesmarcarTodos->onClick = [this](forms::Component* sender) { b_DesmarcarTodosClick(sender); };
    b_InverterSelecao->onClick = [this](forms::Component* sender) { b_InverterSelecaoClick(sender); };
    LimpaParametrosPesquisa();
}

void TF_PesquisaGlobal5Report::LimpaParametrosPesquisa() {
    parametrosPesquisa = TParametrosPesquisa{};
    // ResultField and DefaultField count from 1, and operator 3 is "Contendo" in the constructor's
    // list.
    parametrosPesquisa.ResultField = std::int64_t(1);
    parametrosPesquisa.DefaultField = std::int64_t(2);
    parametrosPesquisa.DefaultOperator = std::int64_t(3);
    parametrosPesquisa.Style = pgWordSearch;
}

void TF_PesquisaGlobal5Report::AbreConsultaPesquisa() {
    Query.close();
    // The caller's SQL becomes the subselect T, so that conditions and ordering can use its output
    // columns whatever clauses it has inside. The two comment lines hold the places for those
    // clauses.
    Query.sql().setLines(
        {"SELECT T.*  FROM (", parametrosPesquisa.Sql, ") T ", "/* Clausula WHERE */", "/* Clausula ORDER BY */"});
    Query.open();
}

std::optional<std::vector<std::string>> TF_PesquisaGlobal5Report::Open() {
    // Runs on OK, cancel and error alike, so the caller has to fill parametrosPesquisa again
    // before each Open. The return value is built before the query closes.
    const auto reset = core::onScopeExit([this] {
        LimpaParametrosPesquisa();
        Query.close();
    });
    try {
        TParametrosPesquisa& p = parametrosPesquisa;
        const bool multiple = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multiple);
        grdColunSelecionado->setVisible(multiple);
        // A field name set by the caller is kept; otherwise the word ATIVO in the statement, in
        // upper or lower case, is enough to turn the filter on.
        if (p.nomeCampoAtivo.empty() && db::upperCase(p.Sql).find("ATIVO") != std::string::npos)
            p.nomeCampoAtivo = "ATIVO";
        // The panel's visibility is also the switch that readyToSearch, extraConditions and the
        // cell style test.
        pnlAtivo->setVisible(!p.nomeCampoAtivo.empty());
        grdAtivo->setFieldName(p.nomeCampoAtivo);

        // Has to come before the column set-up, which takes the field names from the open query.
        AbreConsultaPesquisa();
        std::vector<std::string> names;
        for (const db::Field* f : Query.fields()) names.push_back(f->fieldName());
        std::vector<std::string> listed;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (multiple && i == 0) continue;  // SEL
            // The active field is left out of the search list, as it has its own check boxes.
            if (!p.nomeCampoAtivo.empty() && db::sameName(names[i], p.nomeCampoAtivo)) continue;
            listed.push_back(names[i]);
        }
        ComboBox1->setItems(listed);
        bindColumns(names);
        // Takes the full list of names, not the shortened one in the combo box, so DefaultField
        // refers to the statement's own field order.
        selectDefaults(names, asInt(p.DefaultField, 2), asInt(p.DefaultOperator, 3));
        setTag(1);

        // Cancel gives nullopt, whereas OK in multiple selection with several rows and none ticked
        // gives an empty vector.
        if (showModal() != forms::mrOk) return std::nullopt;
        return chosenValues();
    } catch (...) {
        // The error is reported here and not passed on; to the caller it looks the same as a
        // cancel.
        forms::application().handleException(this, std::current_exception());
        return std::nullopt;
    }
}

void TF_PesquisaGlobal5Report::bindColumns(const std::vector<std::string>& fieldNames) {
    const bool multiple = parametrosPesquisa.utilizaMultiplasSelecao;
    grid::TableView& view = *cxGrid1DBTableView1;
    view.beginUpdate();
    // With multiple selection field n goes to column n (the first field, SEL,
    // to the check column); without it field n goes to column n + 1.
    const std::size_t firstData = multiple ? 1 : 0;
    if (multiple) {
        grdColunSelecionado->setFieldName(fieldNames.empty() ? std::string("SEL") : fieldNames[0]);
        grdColunSelecionado->setCaption("");
    }
    int shown = 0;
    // With fields SEL, A and B in multiple selection, column 0 takes A, column 1 takes B, and the
    // other seven are unbound and hidden.
    for (int i = 0; i < kDataColumns; ++i) {
        grid::GridColumn* column = grdColunas[std::size_t(i)];
        const std::size_t field = firstData + std::size_t(i);
        const bool bound = field < fieldNames.size();
        column->setFieldName(bound ? fieldNames[field] : std::string());
        const bool isActive = bound && !parametrosPesquisa.nomeCampoAtivo.empty() &&
                              db::sameName(fieldNames[field], parametrosPesquisa.nomeCampoAtivo);
        column->setVisible(bound && !isActive);
        shown += column->visible();
    }
    if (shown > 3) {
        fitColumnsToContents(view);
    } else if (shown > 0) {
        // Up to three columns share the width equally, with at least 40 each. For a view 624 wide
        // with check boxes and three columns, 624 - 28 - 24 = 572, so each gets 190.
        const int room = std::max(view.width() - (multiple ? kCheckWidth : 0) - 24, shown * 40);
        for (grid::GridColumn* column : grdColunas)
            if (column->visible()) column->setWidth(room / shown);
    }
    view.endUpdate();
}

void TF_PesquisaGlobal5Report::showing(forms::Component* sender) {
    FormShow(sender);
    {
        // While the flag is set, chkAtivosClick ignores clicks raised by these two calls, so the
        // showing runs one search, after both boxes have their starting state.
        core::ValueRollback quiet(settingChecks_, true);
        chkInativos->setChecked(false);
        chkAtivos->setChecked(true);
    }
    Localiza();
}

void TF_PesquisaGlobal5Report::chkAtivosClick(forms::Component*) {
    if (settingChecks_ || !Query.active()) return;
    Localiza();
}

bool TF_PesquisaGlobal5Report::readyToSearch() {
    // Without the panel there is nothing to choose; with it, at least one box must be ticked.
    if (!pnlAtivo->visible() || chkAtivos->checked() || chkInativos->checked()) return true;
    forms::messageDlg("Informe uma das situações, \"Ativo\" ou \"Inativo\" !", forms::MsgKind::information,
                      {forms::MsgButton::ok});
    return false;
}

// The condition on the active column goes with the search's WHERE line, so
// that the next search replaces it instead of adding to it.
std::vector<std::string> TF_PesquisaGlobal5Report::extraConditions() const {
    // Both boxes ticked means all rows, so no condition is needed; readyToSearch refuses the case
    // of neither.
    if (!pnlAtivo->visible() || chkAtivos->checked() == chkInativos->checked()) return {};
    // For the field ATIVO with only "Ativos" ticked this gives " AND ATIVO = 1 ". The leading AND
    // means it must follow another condition.
    return {" AND " + parametrosPesquisa.nomeCampoAtivo + (chkAtivos->checked() ? " = 1 " : " = 0 ")};
}

void TF_PesquisaGlobal5Report::markRows(const std::function<std::string(const std::string&)>& mark) {
    if (!Query.active() || Query.isEmpty()) return;
    db::Field& sel = Query.fieldByName("SEL");
    // The loop moves the cursor to the end, so the user's row is remembered and restored
    // afterwards if the bookmark still holds.
    const db::Bookmark current = Query.bookmark();
    Query.disableControls();
    // A guard, so that the controls come back even if an edit or post throws halfway.
    const auto enable = core::onScopeExit([this] { Query.enableControls(); });
    Query.first();
    while (!Query.eof()) {
        Query.edit();
        sel.setAsString(mark(sel.asString()));
        Query.post();
        Query.next();
    }
    if (Query.bookmarkValid(current)) Query.gotoBookmark(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(forms::Component*) {
    markRows([](const std::string&) { return std::string("1"); });
}
void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(forms::Component*) {
    markRows([](const std::string&) { return std::string("0"); });
}
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(forms::Component*) {
    // An empty mark counts as not ticked and becomes "1".
    markRows([](const std::string& sel) { return std::string(sel == "1" ? "0" : "1"); });
}

std::vector<std::string> TF_PesquisaGlobal5Report::chosenValues() {
    const bool multiple = parametrosPesquisa.utilizaMultiplasSelecao;
    // ResultField 1 is field 1 in multiple selection, because SEL takes field 0, and field 0
    // otherwise.
    const int position = asInt(parametrosPesquisa.ResultField, 1) - (multiple ? 0 : 1);
    std::vector<std::string> chosen;
    // A tick still being edited is posted first, so that the reading of the rows below sees it.
    if (Query.state() == db::DatasetState::Edit || Query.state() == db::DatasetState::Insert) Query.post();
    db::Field& result = Query.field(position);
    // A single row is returned even if it is not ticked; without multiple selection the current
    // row counts.
    if (!multiple || Query.recordCount() == 1) {
        chosen.push_back(result.asString());
        return chosen;
    }
    const db::Field& sel = Query.field(0);
    // Rows are read by number without moving the cursor; values come in row order and repeated
    // ones are kept.
    for (int row = 0; row < Query.recordCount(); ++row)
        if (db::toText(Query.valueAt(row, sel)) == "1") chosen.push_back(db::toText(Query.valueAt(row, result)));
    return chosen;
}
