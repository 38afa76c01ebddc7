/*
 * Filters a list by criteria entered as rows instead of free text. The rows live in Q_Criterio, an
 * in-memory set whose field rules keep connector, operator and values consistent while the user
 * types. Filtro records the list's fields, parameters and SQL lines and runs the dialog; after OK,
 * aplica turns the rows into a WHERE part between the marker lines of the SQL, tries it in
 * QryTeste and then reopens the list with it. A refused filter leaves the list's statement as it
 * was, and OK turns true only at the very end.
 */
#include "framework/U_FiltroGlobal2.h"

#include "framework/SqlClauses.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <algorithm>
#include <string>

namespace {

const char* const kCriterioInvalido = "Erro no Critério de Seleção!";

std::string upperTrimmed(const std::string& text) { return db::upperCase(db::trimmed(text)); }

std::string textOf(db::Dataset& rows, const char* field) { return db::trimmed(rows.fieldByName(field).asString()); }

// The SQL operator of a criteria operator, or "" for an unknown one.
std::string sqlOperator(const std::string& op) {
    // Holds the same twelve names as Operadores; an operator added to one has to be added to the
    // other, or the rules would accept a row that aplica then refuses.
    static const std::pair<const char*, const char*> map[] = {
        {"INICIADO", "LIKE"},  {"FINALIZADO", "LIKE"}, {"CONTENDO", "LIKE"},  {"ENTRE", "BETWEEN"},
        {"IGUAL", "="},        {"MAIOR", ">"},         {"MAIOR IGUAL", ">="}, {"MENOR", "<"},
        {"MENOR IGUAL", "<="}, {"DIFERENTE", "<>"},    {"NULO", "IS NULL"},   {"DENTRO", "IN"}};
    for (const auto& [name, sql] : map)
        if (op == name) return sql;
    return {};
}

// The items of a "DENTRO" value: separated by ';' when it holds one, else by ','.
std::vector<std::string> items(const std::string& text) {
    // A semicolon wins so that commas can serve as decimal signs: "1,5;2" gives "1,5" and "2",
    // while "1,2" gives "1" and "2". Empty items are kept, so an empty text yields one empty item.
    const char separator = text.find(';') != std::string::npos ? ';' : ',';
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        out.push_back(db::trimmed(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// Why a criterion cannot be written: the invalid-date message was shown, or
// the criterion is refused as a whole.
enum class Recusa { nenhuma, data, criterio };

}  // namespace

void PreparaCriterios(db::Query& query, db::UpdateSql& update) {
    query.close();
    query.setDatabaseName("Data_Base");
    // Selects blank literals from DUAL only to define the columns: their lengths of 2, 30, 15, 40
    // and 40 set the widths, and 1 = 0 leaves the set empty. Cached updates keep the typed rows in
    // memory, and the comments stand where the update object expects statements.
    query.sql().setLines(
        {"SELECT '" + std::string(2, ' ') + "' CONECTOR,", "       '" + std::string(30, ' ') + "' CAMPO,",
         "       '" + std::string(15, ' ') + "' OPERADOR,", "       '" + std::string(40, ' ') + "' VALOR1,",
         "       '" + std::string(40, ' ') + "' VALOR2", "  FROM DUAL", " where 1 = 0"});
    update.modifySql().setText("/* os critérios ficam apenas na memória */");
    update.insertSql().setText("/* os critérios ficam apenas na memória */");
    update.deleteSql().setText("/* os critérios ficam apenas na memória */");
    query.setCachedUpdates(true);
    query.setUpdateObject(&update);
}

void CopiaCriterios(db::Query& from, db::Query& to) {
    // Reopening empties the target, since its SELECT returns no rows. With a closed source it
    // simply stays open and empty.
    to.close();
    to.open();
    if (!from.active()) return;
    if (from.editing()) from.post();
    const db::Bookmark kept = from.bookmark();
    from.disableControls();
    auto restore = core::onScopeExit([&] {
        if (kept && from.bookmarkValid(kept)) from.gotoBookmark(kept);
        from.enableControls();
    });
    // Columns are copied by position, so both sets need the same column order. OPERADOR comes
    // before VALOR1 and VALOR2, which matters to a target whose value rules look at the operator.
    const int count = std::min(from.fieldCount(), to.fieldCount());
    for (from.first(); !from.eof(); from.next()) {
        to.append();
        for (int i = 0; i < count; ++i) to.field(i).setValue(from.field(i).value());
        to.post();
    }
}

const std::vector<std::string>& TF_FiltroGlobal2::Operadores() {
    static const std::vector<std::string> list = {"CONTENDO", "DENTRO", "DIFERENTE",   "ENTRE", "FINALIZADO",  "IGUAL",
                                                  "INICIADO", "MAIOR",  "MAIOR IGUAL", "MENOR", "MENOR IGUAL", "NULO"};
    return list;
}

TF_FiltroGlobal2::TF_FiltroGlobal2(forms::Component* owner, std::string name) : TFilter(owner, std::move(name)) {
    setCaption("Filtro");
    setBorderStyle(forms::BorderStyle::single);
    setBounds(0, 0, 700, 360);

    Q_Criterio = std::make_unique<db::Query>("Q_Criterio");
    Upd_Criterio = std::make_unique<db::UpdateSql>();
    PreparaCriterios(*Q_Criterio, *Upd_Criterio);
    DS_Criterio = std::make_unique<db::DataSource>(Q_Criterio.get());
    QryTeste = std::make_unique<db::Query>("QryTeste");
    QryTeste->setDatabaseName("Data_Base");

    const auto label = [this](const char* labelName, const char* caption, int left, int top, int width) {
        auto* l = new forms::Label(this, this, labelName, caption);
        l->setBounds(left, top, width, 16);
        return l;
    };
    Label1 = label("Label1", "Critério de Seleção", 8, 56, 200);
    // The grid's column titles say what these labels say over a control grid.
    Label2 = label("Label2", "Campo", 66, 76, 100);
    Label3 = label("Label3", "Operador", 278, 76, 100);
    Label4 = label("Label4", "Valor", 396, 76, 100);
    for (forms::Label* l : {Label2, Label3, Label4}) l->setVisible(false);

    DBCtrlGrid1 = new grid::TableView(this, this, "DBCtrlGrid1");
    DBCtrlGrid1->setBounds(8, 76, 684, 238);
    DBCtrlGrid1->setDataSource(DS_Criterio.get());
    const auto column = [this](const char* columnName, const char* field, const char* caption, int width) {
        grid::GridColumn& c = DBCtrlGrid1->createColumn(columnName, field);
        c.setCaption(caption);
        c.setWidth(width);
        return &c;
    };
    DBComboBox3 = column("DBComboBox3", "CONECTOR", "E / OU", 50);
    DBComboBox1 = column("DBComboBox1", "CAMPO", "Campo", 210);
    DBComboBox2 = column("DBComboBox2", "OPERADOR", "Operador", 118);
    DBEdit1 = column("DBEdit1", "VALOR1", "Valor", 150);
    DBEdit2 = column("DBEdit2", "VALOR2", "Valor final", 150);

    DBNavigator1 = new forms::Panel(this, this, "DBNavigator1");
    DBNavigator1->setBounds(8, 320, 64, 26);
    NB_Insert = new forms::SpeedButton(this, DBNavigator1, "NB_Insert", "+");
    NB_Insert->setHint("Inserir critério");
    NB_Insert->setBounds(0, 0, 32, 26);
    NB_Delete = new forms::SpeedButton(this, DBNavigator1, "NB_Delete", "-");
    NB_Delete->setHint("Excluir critério");
    NB_Delete->setBounds(32, 0, 32, 26);

    B_OK->onClick = [this](forms::Component* sender) { B_OKClick(sender); };
    B_Cancela->onClick = [this](forms::Component* sender) { B_CancelaClick(sender); };
    NB_Insert->onClick = [this](forms::Component* sender) { NB_InsertClick(sender); };
    NB_Delete->onClick = [this](forms::Component* sender) { NB_DeleteClick(sender); };
    // Comes last because the rules switch the editing of DBEdit1 and DBEdit2, which must exist by
    // then.
    ligaRegras();
}

TF_FiltroGlobal2::~TF_FiltroGlobal2() {
    // The grid shows Q_Criterio: it goes before the row set does.
    quiet();
    // Members such as Q_Criterio are destroyed after this body but before the base class, so
    // components left to the base would outlive the rows they show.
    destroyComponents();
}

void TF_FiltroGlobal2::ligaRegras() {
    db::Query& q = *Q_Criterio;
    q.onNewRecord = [this](db::Dataset& rows) {
        rows.fieldByName("CONECTOR").setAsString("E");
        rows.fieldByName("OPERADOR").setAsString("IGUAL");
        // The connector and operator always start from the defaults, while a field name already
        // present is kept.
        if (textOf(rows, "CAMPO").empty()) rows.fieldByName("CAMPO").setAsString(CampoDefault);
    };
    q.afterOpen = [this](db::Dataset& rows) {
        // Typed text is normalised before it is stored, so "maior " arrives as MAIOR and matches
        // the list of operators.
        const auto upper = [](db::Field& f, const std::string& text) { f.setAsString(upperTrimmed(text)); };
        rows.fieldByName("CONECTOR").onSetText = upper;
        rows.fieldByName("OPERADOR").onSetText = upper;
        rows.fieldByName("CONECTOR").onValidate = [](db::Field& f) {
            const std::string v = db::trimmed(f.asString());
            if (v != "E" && v != "OU") throw db::DatasetError("O conector deve ser \"E\" ou \"OU\".");
        };
        rows.fieldByName("OPERADOR").onValidate = [](db::Field& f) {
            const auto& list = Operadores();
            if (std::find(list.begin(), list.end(), db::trimmed(f.asString())) == list.end())
                throw db::DatasetError("Operador inválido: \"" + db::trimmed(f.asString()) + "\".");
        };
        // Changing the operator drops values the new one does not take, which the rules for VALOR1
        // and VALOR2 would refuse if typed. Going from ENTRE to IGUAL clears VALOR2; going to NULO
        // clears both.
        rows.fieldByName("OPERADOR").onChange = [this](db::Field& f) {
            const std::string op = db::trimmed(f.asString());
            db::Dataset& d = f.dataset();
            if (op == "NULO" && !textOf(d, "VALOR1").empty()) d.fieldByName("VALOR1").clear();
            if (op != "ENTRE" && !textOf(d, "VALOR2").empty()) d.fieldByName("VALOR2").clear();
            ajustaValores();
        };
        rows.fieldByName("CAMPO").onValidate = [this](db::Field& f) {
            const std::string v = db::trimmed(f.asString());
            // Without a field list, as before the first call of Filtro, there is nothing to check
            // against and any name passes.
            if (Campos.empty()) return;
            for (const std::string& campo : Campos)
                if (db::sameName(campo, v)) return;
            throw db::DatasetError("O campo \"" + v + "\" não pertence à lista.");
        };
        rows.fieldByName("VALOR1").onValidate = [](db::Field& f) {
            if (textOf(f.dataset(), "OPERADOR") == "NULO" && !db::trimmed(f.asString()).empty())
                throw db::DatasetError("O operador NULO não recebe valor.");
        };
        rows.fieldByName("VALOR2").onValidate = [](db::Field& f) {
            if (textOf(f.dataset(), "OPERADOR") != "ENTRE" && !db::trimmed(f.asString()).empty())
                throw db::DatasetError("Só o operador ENTRE recebe o segundo valor.");
        };
        ajustaValores();
    };
    q.afterScroll = [this](db::Dataset&) { ajustaValores(); };
    q.afterInsert = [this](db::Dataset&) { ajustaValores(); };
    q.afterCancel = [this](db::Dataset&) { ajustaValores(); };
}

void TF_FiltroGlobal2::ajustaValores() {
    db::Query& q = *Q_Criterio;
    // Without a current row the operator counts as empty, which leaves VALOR1 editable and VALOR2
    // locked. The scroll, insert and cancel events repeat this, as each can change the current
    // row.
    const std::string op = q.active() && (q.editing() || !q.isEmpty()) ? textOf(q, "OPERADOR") : "";
    DBEdit1->setEditable(op != "NULO");
    DBEdit2->setEditable(op == "ENTRE");
}

void TF_FiltroGlobal2::NB_InsertClick(forms::Component*) {
    if (!Q_Criterio->active()) Q_Criterio->open();
    // Rows join the criteria in the order they are typed: a new one goes last.
    Q_Criterio->append();
}

void TF_FiltroGlobal2::NB_DeleteClick(forms::Component*) {
    if (!Q_Criterio->active()) return;
    // A row still being inserted is not in the set yet, so it is cancelled; deleteRecord is for
    // rows already posted.
    if (Q_Criterio->state() == db::DatasetState::Insert) Q_Criterio->cancel();
    else if (!Q_Criterio->isEmpty()) Q_Criterio->deleteRecord();
}

void TF_FiltroGlobal2::B_OKClick(forms::Component*) {
    // A row being typed is kept; one the rules refuse keeps the dialog open.
    if (Q_Criterio->editing()) Q_Criterio->post();
    setModalResult(forms::mrOk);
    if (!isModal()) close();
}

void TF_FiltroGlobal2::B_CancelaClick(forms::Component*) {
    if (Q_Criterio->editing()) Q_Criterio->cancel();
    setModalResult(forms::mrCancel);
    if (!isModal()) close();
}

void TF_FiltroGlobal2::Filtro(db::Query& MTable) {
    Campos.clear();
    // Names, parameters and SQL lines are copied before the dialog opens, so that aplica can put
    // the list back as it was at this point.
    for (const db::Field* field : MTable.fields()) Campos.push_back(field->fieldName());
    CampoDefault = Campos.empty() ? std::string() : Campos.front();
    ParametersValues.clear();
    for (auto& p : MTable.params()) ParametersValues.push_back({p->value(), p->dataType()});
    const std::vector<std::string> sqlLines = MTable.sql().lines();
    // Only a closed set is opened, so criteria from an earlier run are still there.
    if (!Q_Criterio->active()) Q_Criterio->open();

    OK = false;
    if (showModal() != forms::mrOk) return;
    aplica(MTable, sqlLines);
}

void TF_FiltroGlobal2::aplica(db::Query& query, const std::vector<std::string>& sqlLines) {
    std::vector<std::string> lines = sqlLines;
    std::vector<std::string> tail;
    const int order = lastLineHolding(lines, kClausulaOrderBy);
    const int where = lastLineHolding(lines, kClausulaWhere);
    if (order > 0) {
        tail.assign(lines.begin() + order, lines.end());
        lines.resize(std::size_t(order));
    }
    // The index was found before the tail was cut off, so a WHERE marker lying in the tail is left
    // alone.
    if (where > 0 && std::size_t(where) < lines.size()) lines.resize(std::size_t(where));

    // The criteria, each a line of the new WHERE part.
    Recusa recusa = Recusa::nenhuma;
    bool first = true;
    db::Query& rows = *Q_Criterio;
    const db::Bookmark kept = rows.bookmark();
    rows.disableControls();
    {
        auto restore = core::onScopeExit([&] {
            if (kept && rows.bookmarkValid(kept)) rows.gotoBookmark(kept);
            rows.enableControls();
        });
        for (rows.first(); !rows.eof() && recusa == Recusa::nenhuma; rows.next()) {
            const std::string campo = textOf(rows, "CAMPO");
            const std::string op = textOf(rows, "OPERADOR");
            const std::string sqlOp = sqlOperator(op);
            // The field is looked up in the list's query because its type decides how the value is
            // written.
            const db::Field* field = query.findField(campo);
            if (!field || sqlOp.empty()) {
                recusa = Recusa::criterio;
                break;
            }
            std::string value;
            const std::string valor1 = textOf(rows, "VALOR1");
            // Writes one value as SQL and records the reason in recusa when it cannot. An invalid
            // date shows its own message at once; a bad number is only recorded and reported after
            // the loop.
            const auto write = [&](const std::string& typed, std::string& out) {
                if (recusa != Recusa::nenhuma) return false;
                switch (field->dataType()) {
                case db::DataType::String:
                case db::DataType::Memo: out = quotedSqlText(typed); return true;
                case db::DataType::Date:
                case db::DataType::DateTime:
                    if (sqlShortDate(typed, out)) {
                        out = "TO_DATE('" + out + "', 'DD-MM-YYYY')";
                        return true;
                    }
                    forms::messageDlg("Data Inválida!\nFormato válido : DD/MM/AAAA", forms::MsgKind::error,
                                      {forms::MsgButton::ok});
                    recusa = Recusa::data;
                    return false;
                default:
                    if (sqlNumber(typed, out)) return true;
                    recusa = Recusa::criterio;
                    return false;
                }
            };
            if (op == "NULO") {
                // no value
            } else if (op == "DENTRO") {
                std::string list;
                // Each item is written by the field's type, so "10;20" on a text field gives two
                // quoted texts inside the parentheses. The first refused item ends the list.
                for (const std::string& item : items(valor1)) {
                    std::string written;
                    if (!write(item, written)) break;
                    list += (list.empty() ? "" : ",") + written;
                }
                value = "(" + list + ")";
            } else {
                std::string typed = valor1;
                // The wildcards are added before write, so that they fall inside the quoted text.
                if (op == "INICIADO") typed += "%";
                else if (op == "FINALIZADO") typed = "%" + typed;
                else if (op == "CONTENDO") typed = "%" + typed + "%";
                write(typed, value);
                if (op == "ENTRE") {
                    std::string second;
                    if (write(textOf(rows, "VALOR2"), second)) value += " AND " + second;
                }
            }
            // Checked before lines are added, so a refused row leaves no half-written condition.
            // Leaving the block also lets the guard restore the current row and the controls.
            if (recusa != Recusa::nenhuma) break;
            // The marker is written with the first criterion only; it is what the next run
            // searches for, and without criteria no WHERE part is added.
            if (first) {
                lines.push_back(kClausulaWhere);
                lines.push_back("WHERE ");
            }
            // The first row's connector is ignored, as nothing stands before it.
            const std::string conector = first ? "" : (textOf(rows, "CONECTOR") == "OU" ? "OR" : "AND");
            lines.push_back(conector + "  " + quotedSqlName(campo) + " " + sqlOp + " " + value);
            first = false;
        }
    }
    // The date message has already been shown, so the general one below is skipped.
    if (recusa == Recusa::data) return;

    const auto setParameters = [this](db::Query& q) {
        // Parameters are matched by position, and the shorter of the two lists sets the limit.
        for (std::size_t i = 0; i < ParametersValues.size() && i < q.params().count(); ++i) {
            db::Param& p = q.params()[i];
            p.setDataType(ParametersValues[i].DataType);
            p.setValue(ParametersValues[i].Value);
        }
    };
    if (recusa == Recusa::nenhuma) {
        try {
            QryTeste->close();
            std::vector<std::string> test = lines;
            // The added condition needs WHERE when no criterion was written and AND otherwise. The
            // tail is not part of the test, so an error in the ordering surfaces only when the
            // list itself is opened.
            test.push_back(first ? "WHERE 1 = 0" : "AND 1 = 0");
            QryTeste->sql().setLines(test);
            setParameters(*QryTeste);
            QryTeste->open();
            QryTeste->close();
        } catch (const std::exception&) {
            // The database's text is not kept; the user gets the general message, and the list's
            // query has not been touched yet.
            QryTeste->close();
            recusa = Recusa::criterio;
        }
    }
    if (recusa != Recusa::nenhuma) {
        forms::messageDlg(kCriterioInvalido, forms::MsgKind::error, {forms::MsgButton::ok});
        return;
    }

    lines.insert(lines.end(), tail.begin(), tail.end());
    // Remembered because the recovery below reopens the list only if it was open before.
    const bool wasOpen = query.active();
    try {
        query.close();
        query.sql().setLines(lines);
        setParameters(query);
        query.open();
    } catch (...) {
        // The list never stays on a statement it could not open.
        query.close();
        query.sql().setLines(sqlLines);
        setParameters(query);
        if (wasOpen) query.open();
        // The first failure goes on to the caller after the old SQL and parameters are back; OK is
        // still false then.
        throw;
    }
    OK = true;
}
