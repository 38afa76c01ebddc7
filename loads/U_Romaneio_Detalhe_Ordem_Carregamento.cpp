/*
 * Shows the active orders of one load with their loading positions, lets the user change those
 * positions and prints the list. FormShow opens the query for the current load and stores the
 * default positions. A changed position is checked before the post and written right after it,
 * when the orders behind it may also be renumbered. Closing posts a pending edit and can be
 * refused when positions repeat. Printing runs a second query built from the same SQL text, so it
 * reads what is stored in the database.
 */
#include "loads/U_Romaneio_Detalhe_Ordem_Carregamento.h"

#include "dbutil/U_Global_Library.h"
#include "framework/FormEvents.h"
#include "framework/U_Preview.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/grid/FooterSummary.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "platform/report/Report.h"

#include <QLocale>

#include <cmath>
#include <set>

TF_Romaneio_Detalhe_Ordem_Carregamento* F_Romaneio_Detalhe_Ordem_Carregamento = nullptr;

namespace {

// The active orders of the load, one row each.
std::string linhasSql(bool comHorario) {
    // Each of the three discounts is taken from the gross value, not from what the previous one
    // left. With 1000 and discounts of 10 and 5 percent the result is 1000 - 100 - 50 = 850, not
    // 855. A null discount counts as 0.
    const std::string valor = [](const char* funcao) {
        const std::string f = std::string(funcao) + "(P.SEQUENCIAL_PEDIDO)";
        return f + " - " + f + " * NVL(P.DESCONTO_PROMOCIONAL, 0) / 100 - " + f +
               " * NVL(P.DESCONTO_CONCEDIDO, 0) / 100 - " + f + " * NVL(P.DESCONTO_ESPECIAL, 0) / 100";
    }("ORVEX_VEN.VALOR_PEDIDO");
    // The same discount rule applied to the value to be invoiced. Keep both expressions in step,
    // or the two totals in a row stop being comparable.
    const std::string faturar =
        "ORVEX_VEN.VALOR_PEDIDO_FATURAR(P.SEQUENCIAL_PEDIDO) - ORVEX_VEN.VALOR_PEDIDO_FATURAR(P.SEQUENCIAL_PEDIDO)"
        " * NVL(P.DESCONTO_PROMOCIONAL, 0) / 100 - ORVEX_VEN.VALOR_PEDIDO_FATURAR(P.SEQUENCIAL_PEDIDO)"
        " * NVL(P.DESCONTO_CONCEDIDO, 0) / 100 - ORVEX_VEN.VALOR_PEDIDO_FATURAR(P.SEQUENCIAL_PEDIDO)"
        " * NVL(P.DESCONTO_ESPECIAL, 0) / 100";
    // A null or zero position falls back to the customer's delivery sequence. The weight takes the
    // quantity itself for unit type P, multiplies by the gross weight for KG products, and
    // otherwise divides that weight by the package quantity first: 12 per package of 6, times 10,
    // gives 20. A null or zero package quantity counts as 1, which avoids a division by zero.
    return std::string(
               "SELECT /*+RULE*/ /*PRG # 6076*/\n"
               "       CASE WHEN NVL(P.ORDEM_CARREGAMENTO, 0) = 0 THEN C.SEQUENCIA_ENTREGA"
               " ELSE P.ORDEM_CARREGAMENTO END ORDEM_CARREGAMENTO,\n"
               "       RA.SEQUENCIAL_ROMANEIO ROMANEIO,\n"
               "       P.NUMERO_PEDIDO, P.DATA_CHEGADA, P.SEQUENCIAL_PEDIDO, P.PREFERENCIA_FATURAMENTO,\n"
               "       P.CODIGO_REPRESENTANTE, P.SEQUENCIAL_CATEGORIA_PEDIDO,\n"
               "       C.CODIGO_CLIENTE, C.CGC, C.RAZAO_SOCIAL, C.NOME_FANTAZIA, C.SEQUENCIAL_REGIAO_VENDA,\n"
               "       C.ID_SETOR_ENTREGA, C.CODIGO_CIDADE,") +
           (comHorario ? " C.HORARIO_RECEBIMENTO," : "") +
           "\n"
           "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.ENDERECO || ' ' || LE.NUMERO\n"
           "            ELSE C.ENDERECO || ' ' || C.NUMERO END ENDERECO,\n"
           "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.BAIRRO ELSE C.BAIRRO END BAIRRO,\n"
           "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN NVL(LE.CIDADE, CIL.DESCRICAO) || ' (' || "
           "NVL(LE.UF, CIL.UF) || ')'\n"
           "            ELSE NVL(CIC.DESCRICAO, C.CIDADE) || ' (' || NVL(CIC.UF, C.UF) || ')' END CIDADE,\n"
           "       SE.DESCRICAO DESCRICAO_SETOR_ENTREGA,\n"
           "       " +
           valor + " VALOR_TOTAL,\n       " + faturar +
           " VALOR_TOTAL_FATURAR,\n"
           "       (SELECT NVL(SUM(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN NVL(I.QUANTIDADE_FATURAR, 0)\n"
           "                            WHEN NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'\n"
           "                              THEN NVL(PR.PESO_BRUTO, 0) * NVL(I.QUANTIDADE_FATURAR, 0)\n"
           "                            ELSE NVL(PR.PESO_BRUTO, 0) / NVL(NULLIF(PR.QUANTIDADE_EMBALAGEM, 0), 1)\n"
           "                                 * NVL(I.QUANTIDADE_FATURAR, 0) END), 0)\n"
           "          FROM ORVEX_VEN.ITEM_PEDIDO I\n"
           "          LEFT JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
           "         WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) PESO_BRUTO,\n"
           "       R.SEQUENCIAL_ROMANEIO NUMERO_ROMANEIO\n"
           "  FROM ORVEX_VEN.PEDIDO P\n"
           "  JOIN ORVEX_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
           "  JOIN ORVEX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE\n"
           "  LEFT JOIN ORVEX_VEN.ROMANEIO RA ON RA.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO_ANTERIOR\n"
           "  LEFT JOIN ORVEX_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA\n"
           "        AND LE.CODIGO_CLIENTE = P.CODIGO_CLIENTE\n"
           "  LEFT JOIN ORVEX_FIN.CIDADE CIC ON CIC.CODIGO = C.CODIGO_CIDADE\n"
           "  LEFT JOIN ORVEX_FIN.CIDADE CIL ON CIL.CODIGO = LE.CODIGO_CIDADE\n"
           "  LEFT JOIN ORVEX_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA\n"
           " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND P.SITUACAO = 'A'";
}

// Pairs the name of a switchable ORDER BY block with the column it sorts by. The columns must
// exist in the result of linhasSql, since relatorioSql puts them behind the alias X.
struct Bloco {
    const char* nome;
    const char* ordem;
};
const Bloco kBlocos[] = {{"CARREGAMENTO", "ORDEM_CARREGAMENTO"},
                         {"PEDIDO", "NUMERO_PEDIDO"},
                         {"CLIENTE", "CODIGO_CLIENTE"},
                         {"FANTAZIA", "NOME_FANTAZIA"},
                         {"RAZAO", "RAZAO_SOCIAL"},
                         {"ENTREGA", "DESCRICAO_SETOR_ENTREGA"},
                         {"ENDERECO", "ENDERECO"},
                         {"BAIRRO", "BAIRRO"},
                         {"PESO", "PESO_BRUTO"},
                         {"CIDADE", "CIDADE"},
                         {"VALOR_TOTAL", "VALOR_TOTAL"},
                         {"VALOR_FATURAR", "VALOR_TOTAL_FATURAR"}};

// Gives the full block names in the form that relatorioSql writes into its markers, so that
// B_PrintClick can switch them all off in one call.
std::vector<std::string> nomesBlocos() {
    std::vector<std::string> nomes;
    for (const Bloco& b : kBlocos) nomes.push_back(std::string("P_ORDER_") + b.nome);
    return nomes;
}

// The text holds one ORDER BY per block, each between an (I) and an (F) marker. It is not runnable
// as built: at most one block may stay active, which B_PrintClick arranges before opening the
// query.
std::string relatorioSql() {
    std::string sql = "SELECT /*PRG # 6076*/ X.* FROM (" + linhasSql(false) + ") X\n";
    for (const Bloco& b : kBlocos)
        sql += std::string("/*P_ORDER_") + b.nome + "(I)*/ ORDER BY X." + b.ordem + " /*P_ORDER_" + b.nome + "(F)*/\n";
    return sql;
}

// Makes room behind the order just placed. The others at or after that position are walked in
// their present sequence and numbered onwards from it, so with the saved order at 3, others at 3,
// 4 and 7 become 4, 5 and 6. Gaps are closed as well, and orders with a null position are not
// touched. Each update is committed by itself, so a failure midway leaves the earlier rows
// renumbered.
const char* const kReorganiza =
    "DECLARE /*PRG # 6076*/\n"
    "  V_ORDEM NUMBER;\n"
    "BEGIN\n"
    "  V_ORDEM := NVL(:ORDEM_CARREGAMENTO, 1);\n"
    "  FOR R IN (SELECT SEQUENCIAL_PEDIDO FROM ORVEX_VEN.PEDIDO\n"
    "             WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND SITUACAO = 'A'\n"
    "               AND ORDEM_CARREGAMENTO >= :ORDEM_INICIAL\n"
    "               AND SEQUENCIAL_PEDIDO <> :SEQUENCIAL_PEDIDO\n"
    "             ORDER BY ORDEM_CARREGAMENTO, NUMERO_PEDIDO) LOOP\n"
    "    V_ORDEM := V_ORDEM + 1;\n"
    "    UPDATE ORVEX_VEN.PEDIDO SET ORDEM_CARREGAMENTO = V_ORDEM WHERE SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO;\n"
    "    COMMIT;\n"
    "  END LOOP;\n"
    "END;";

// Up to 15 significant digits without trailing zeros, so position 3 reads "3" in the warning.
std::string numeroCurto(double n) { return QLocale::c().toString(n, 'g', 15).toStdString(); }

// Brazilian separators with two decimals, whatever the system locale: 1234.5 becomes "1.234,50".
std::string pesoTexto(double n) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n, 'f', 2).toStdString();
}

}  // namespace

TF_Romaneio_Detalhe_Ordem_Carregamento::TF_Romaneio_Detalhe_Ordem_Carregamento(forms::Component* owner,
                                                                               std::string name)
    : TF_Single_Form(owner, std::move(name)) {
    setCaption("Detalhes Ordem Carregamento");
    setBounds(0, 0, 1100, 520);
    B_Visualiza = new forms::SpeedButton(this, ToolBar1, "B_Visualiza", "&Visualiza");
    B_Imprime = new forms::SpeedButton(this, ToolBar1, "B_Imprime", "&Imprime");
    int x = 0;
    for (forms::SpeedButton* b : {B_Visualiza, B_Imprime}) {
        b->setHint("Imprime relatório de conferência");
        b->setBounds(x, 0, 80, 26);
        b->setAlign(forms::Align::left);
        x += 80;
    }

    Q_Pedido_Romaneio.setDatabaseName("Data_Base");
    // Only one of the two CASE keys has values at a time; the other is null for every row and
    // sorts nothing. With the parameter at 0 or null the positions run 1, 2, 3, otherwise 3, 2, 1.
    // The order number settles ties in both cases.
    Q_Pedido_Romaneio.sql().setText(
        "SELECT /*PRG # 6076*/ X.* FROM (" + linhasSql(true) +
        ") X\n ORDER BY CASE WHEN NVL(:ORDEM_CARREGAMENTO_ROMANEIO, 0) = 0 THEN X.ORDEM_CARREGAMENTO END,\n"
        "          CASE WHEN NVL(:ORDEM_CARREGAMENTO_ROMANEIO, 0) <> 0 THEN X.ORDEM_CARREGAMENTO END DESC,\n"
        "          X.NUMERO_PEDIDO");
    // With cached updates a post does not reach the database by itself. Q_Pedido_RomaneioAfterPost
    // has to apply the row through the update object and then commit the cache.
    Q_Pedido_Romaneio.setCachedUpdates(true);
    // Only the position is written back, although the query joins many tables. The OLD_ parameter
    // finds the row by the key it had when it was read.
    Upd_Pedido_Romaneio.modifySql().setText(
        "UPDATE ORVEX_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :ORDEM_CARREGAMENTO"
        " WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO");
    // Insert and delete are given a bare SQL comment, so the update object has no statement that
    // adds or removes an order.
    Upd_Pedido_Romaneio.insertSql().setText("/* nenhuma inclusão */");
    Upd_Pedido_Romaneio.deleteSql().setText("/* nenhuma exclusão */");
    Q_Pedido_Romaneio.setUpdateObject(&Upd_Pedido_Romaneio);
    Q_Relatorio.setDatabaseName("Data_Base");
    Q_Relatorio.sql().setText(relatorioSql());
    Q_ReorganizaOrdem.setDatabaseName("Data_Base");
    Q_ReorganizaOrdem.sql().setText(kReorganiza);

    cxGrid1DBTableView1 = new grid::TableView(this, this, "cxGrid1DBTableView1");
    cxGrid1DBTableView1->setAlign(forms::Align::client);
    cxGrid1DBTableView1->setDataSource(&DS_Pedido_Romaneio);
    cxGrid1DBTableView1->setImmediatePost(true);
    struct Coluna {
        const char* titulo;
        const char* campo;
        int largura;
        const char* formato;
    };
    const Coluna colunas[] = {{"Ordem Embarque", "ORDEM_CARREGAMENTO", 70, ",0.000"},
                              {"Pedido", "NUMERO_PEDIDO", 70, ""},
                              {"Cliente", "CODIGO_CLIENTE", 60, ""},
                              {"Fantasia", "NOME_FANTAZIA", 140, ""},
                              {"Razão Social", "RAZAO_SOCIAL", 200, ""},
                              {"Setor Entrega", "DESCRICAO_SETOR_ENTREGA", 110, ""},
                              {"Endereço ", "ENDERECO", 180, ""},
                              {"Bairro", "BAIRRO", 110, ""},
                              {"Peso Bruto", "PESO_BRUTO", 90, "###,##0.00"},
                              {"Cidade", "CIDADE", 140, ""},
                              {"Valor Total", "VALOR_TOTAL", 90, ",0.00"},
                              {"Total a Faturar", "VALOR_TOTAL_FATURAR", 90, ",0.00"},
                              {"Horário Recebimento", "HORARIO_RECEBIMENTO", 120, ""}};
    for (const Coluna& c : colunas) {
        grid::GridColumn& coluna =
            cxGrid1DBTableView1->createColumn(std::string("cxGrid1DBTableView1") + c.campo, c.campo);
        coluna.setCaption(c.titulo);
        coluna.setWidth(c.largura);
        if (*c.formato) coluna.setDisplayFormat(c.formato);
        // The position is the sole editable column. FormShow decides again on each showing whether
        // it stays so.
        coluna.setEditable(std::string(c.campo) == "ORDEM_CARREGAMENTO");
    }
    cxGrid1DBTableView1->setFooterVisible(true);
    grid::FooterItem soma;
    soma.kind = grid::SummaryKind::sum;
    soma.fieldName = "PESO_BRUTO";
    soma.column = cxGrid1DBTableView1->columnByFieldName("PESO_BRUTO");
    soma.format = "###,##0.00";
    cxGrid1DBTableView1->addFooterItem(soma);

    connectFormEvents(*this);
    onClose = [this](forms::Component* s, forms::CloseAction&) { FormClose(s); };
    onCloseQuery = [this](forms::Component* s, bool& canClose) { canClose = FormCloseQuery(s); };
    B_Visualiza->onClick = [this](forms::Component* s) { B_PrintClick(s); };
    B_Imprime->onClick = [this](forms::Component* s) { B_PrintClick(s); };
    Q_Pedido_Romaneio.beforePost = [this](db::Dataset& d) { Q_Pedido_RomaneioBeforePost(d); };
    Q_Pedido_Romaneio.afterPost = [this](db::Dataset& d) { Q_Pedido_RomaneioAfterPost(d); };
    // No order can be added here.
    Q_Pedido_Romaneio.afterInsert = [](db::Dataset& d) { d.cancel(); };
    // A click anywhere in the grid takes the focus back to the first column, which is created as
    // the position column.
    cxGrid1DBTableView1->onClick = [this](forms::Component*) { cxGrid1DBTableView1->setFocusedColumn(0); };
    // The clicked field name is only remembered here. B_PrintClick uses it to choose the report's
    // sort order when no row has a position.
    cxGrid1DBTableView1->onTitleClick = [this](grid::TableView&, grid::GridColumn& c) {
        vNomeCampoOrdenacao = c.fieldName();
    };
    // The pale yellow marks the position cells as open for typing; they turn white when
    // roteirizado() locks the column.
    cxGrid1DBTableView1->onCellStyle = [this](const grid::CellContext& cell, grid::CellStyle& style) {
        if (cell.column.fieldName() != "ORDEM_CARREGAMENTO") return;
        style.background = roteirizado() ? QColor(255, 255, 255) : QColor(255, 255, 225);
    };
}

TF_Romaneio_Detalhe_Ordem_Carregamento::~TF_Romaneio_Detalhe_Ordem_Carregamento() {
    // The grid is detached before the form's own data objects go away, so it cannot reach them
    // during teardown.
    cxGrid1DBTableView1->setDataSource(nullptr);
    if (F_Romaneio_Detalhe_Ordem_Carregamento == this) F_Romaneio_Detalhe_Ordem_Carregamento = nullptr;
}

void TF_Romaneio_Detalhe_Ordem_Carregamento::OnCliqueTitulo(grid::GridColumn&) {}

// The checks go from missing query to closed to empty before the field is read. In any of those
// cases the answer is false, which leaves the positions editable.
bool TF_Romaneio_Detalhe_Ordem_Carregamento::roteirizado() const {
    return Q_VerificaRoteirizacao && Q_VerificaRoteirizacao->active() && !Q_VerificaRoteirizacao->isEmpty() &&
           Q_VerificaRoteirizacao->fieldByName("POSSUI_ROTEIRIZACAO").asInteger() == 1;
}

// The steps depend on each other: the load query is opened first, then the default positions are
// stored, and the routing query is refreshed before its answer locks or unlocks the column. The
// sort column remembered from an earlier showing is dropped.
void TF_Romaneio_Detalhe_Ordem_Carregamento::FormShow(forms::Component* sender) {
    TF_Single_Form::FormShow(sender);
    vNomeCampoOrdenacao.clear();
    Q_Pedido_Romaneio.close();
    Q_Pedido_Romaneio.paramByName("SEQUENCIAL_ROMANEIO").setValue(numero_romaneio);
    Q_Pedido_Romaneio.paramByName("ORDEM_CARREGAMENTO_ROMANEIO")
        .setAsInteger(static_cast<std::int64_t>(v_ordem_carregamento_romaneio));
    Q_Pedido_Romaneio.open();

    // The position shown (maybe the customer's delivery sequence) of every
    // order never moved from another load is stored at once.
    {
        // While this flag is set, Q_Pedido_RomaneioAfterPost writes the row but skips the search
        // for repeated positions, so opening the form does not raise a question for each shared
        // delivery sequence. The guard resets it even when a post throws.
        InicializandoForm = true;
        const auto fim = core::onScopeExit([this] { InicializandoForm = false; });
        for (Q_Pedido_Romaneio.first(); !Q_Pedido_Romaneio.eof(); Q_Pedido_Romaneio.next()) {
            // ROMANEIO is the load the order came from. Such an order keeps its stored position as
            // it is, even when the grid shows the delivery sequence instead.
            if (!db::isNull(Q_Pedido_Romaneio.fieldByName("ROMANEIO").value())) continue;
            // The empty edit and post change no value; they only make the post handlers run, and
            // these write the position shown.
            Q_Pedido_Romaneio.edit();
            Q_Pedido_Romaneio.post();
        }
        Q_Pedido_Romaneio.first();
    }

    if (Q_VerificaRoteirizacao) {
        Q_VerificaRoteirizacao->close();
        Q_VerificaRoteirizacao->paramByName("SEQUENCIAL_ROMANEIO").setValue(numero_romaneio);
        Q_VerificaRoteirizacao->open();
    }
    grid::GridColumn* ordem = cxGrid1DBTableView1->columnByFieldName("ORDEM_CARREGAMENTO");
    // Must follow the reopening above, or the lock would reflect the load shown before.
    ordem->setEditable(!roteirizado());
    const bool carregamento = v_ordem_carregamento_romaneio == 1;
    ordem->setCaption(carregamento ? "Ordem Carregamento" : "Ordem Embarque");
    ordem->setWidth(carregamento ? 100 : 70);

    grid::GridColumn* horario = cxGrid1DBTableView1->columnByFieldName("HORARIO_RECEBIMENTO");
    grid::GridColumn* alvo = cxGrid1DBTableView1->columnByFieldName(
        v_obriga_inf_horario_recebimento == 1 ? "DESCRICAO_SETOR_ENTREGA" : "VALOR_TOTAL_FATURAR");
    // Puts the receiving time right after the target column. Counting from 0 in creation order,
    // the sector is at 5 and the time at 12, so it moves to 6. If the time already stands before
    // the target, taking it out shifts the target down by one, hence no extra 1.
    horario->setIndex(alvo->index() + (horario->index() < alvo->index() ? 0 : 1));
}

// Accepts a null or a whole number from 0 upwards, so 0 and 3 pass while 2.5 and -1 are refused
// with a message.
void TF_Romaneio_Detalhe_Ordem_Carregamento::Q_Pedido_RomaneioBeforePost(db::Dataset& d) {
    const db::Value v = d.fieldByName("ORDEM_CARREGAMENTO").value();
    if (db::isNull(v)) return;
    // The starting value is itself invalid, so a text that cannot be converted ends in the same
    // warning as a negative number.
    double posicao = -1;
    try {
        posicao = db::toFloat(v, "ORDEM_CARREGAMENTO");
    } catch (const std::exception&) {}
    if (posicao >= 0 && posicao == std::floor(posicao)) return;
    forms::messageDlg("A ordem de carregamento do pedido " + d.fieldByName("NUMERO_PEDIDO").asString() +
                          " deve ser um número inteiro maior ou igual a zero!",
                      forms::MsgKind::warning, {forms::MsgButton::ok});
    // Throwing stops the post, so the after-post handler does not run and nothing is written for
    // this row.
    throw db::Abort();
}

// The row is written first because the search for repeats reads the database and the renumbering
// works on stored positions. Declining the question therefore keeps the new position along with
// the repeat.
void TF_Romaneio_Detalhe_Ordem_Carregamento::Q_Pedido_RomaneioAfterPost(db::Dataset& d) {
    Upd_Pedido_Romaneio.apply(db::UpdateKind::Modify);
    Q_Pedido_Romaneio.commitUpdates();
    if (InicializandoForm) return;
    const db::Value posicao = d.fieldByName("ORDEM_CARREGAMENTO").value();
    const db::Value pedido = d.fieldByName("SEQUENCIAL_PEDIDO").value();
    if (db::isNull(posicao)) return;
    // Looks for another active order of the same load at this position. The order just saved is
    // excluded, since it would otherwise find itself.
    db::Query outro("Q_OrdemRepetida");
    outro.setDatabaseName("Data_Base");
    outro.sql().setText(
        "SELECT /*PRG # 6076*/ NUMERO_PEDIDO FROM ORVEX_VEN.PEDIDO\n"
        " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND SITUACAO = 'A'\n"
        "   AND ORDEM_CARREGAMENTO = :ORDEM_CARREGAMENTO AND SEQUENCIAL_PEDIDO <> :SEQUENCIAL_PEDIDO\n"
        " ORDER BY NUMERO_PEDIDO");
    outro.paramByName("SEQUENCIAL_ROMANEIO").setValue(numero_romaneio);
    outro.paramByName("ORDEM_CARREGAMENTO").setValue(posicao);
    outro.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
    outro.open();
    if (outro.isEmpty()) return;
    if (forms::messageDlg(
            "Existe outro pedido com esta mesma ordem (Pedido: " + outro.fieldByName("NUMERO_PEDIDO").asString() +
                "), deseja reorganizar o mesmo e o(s) demais subsequente(s) ?",
            forms::MsgKind::confirmation, {forms::MsgButton::yes, forms::MsgButton::no}) != forms::mrYes)
        return;
    // Both position parameters get the same value: one is where the numbering starts, the other
    // the lowest position to be moved. The saved order keeps its place and the rest line up behind
    // it.
    Q_ReorganizaOrdem.close();
    Q_ReorganizaOrdem.paramByName("ORDEM_CARREGAMENTO").setValue(posicao);
    Q_ReorganizaOrdem.paramByName("SEQUENCIAL_ROMANEIO").setValue(numero_romaneio);
    Q_ReorganizaOrdem.paramByName("ORDEM_INICIAL").setValue(posicao);
    Q_ReorganizaOrdem.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
    Q_ReorganizaOrdem.execSQL();
    // The block changed rows directly in the database, so the open result is stale. After the
    // reopening the cursor is put back on the order the user was editing.
    Q_Pedido_Romaneio.close();
    Q_Pedido_Romaneio.open();
    Q_Pedido_Romaneio.locate("SEQUENCIAL_PEDIDO", {pedido});
    forms::messageDlg("Pedidos reorganizados !", forms::MsgKind::information, {forms::MsgButton::ok});
}

// A pending edit is posted first, so it passes the usual checks and takes part in the search for
// repeats. That search runs only when the company's line of business is FRIG and there are rows;
// otherwise closing is allowed at once.
bool TF_Romaneio_Detalhe_Ordem_Carregamento::FormCloseQuery(forms::Component*) {
    if (Q_Pedido_Romaneio.state() == db::DatasetState::Edit || Q_Pedido_Romaneio.state() == db::DatasetState::Insert)
        Q_Pedido_Romaneio.post();
    if (RetornaRamoAtividade(db::isNull(empresa) ? 0 : db::toFloat(empresa, "empresa")) != "FRIG" ||
        !Q_Pedido_Romaneio.active() || Q_Pedido_Romaneio.isEmpty())
        return true;
    const db::Bookmark atual = Q_Pedido_Romaneio.bookmark();
    // The scan moves the cursor through every row, so the display is frozen meanwhile. The guard
    // restores the row and the display on each way out, including the refusal.
    Q_Pedido_Romaneio.disableControls();
    const auto volta = core::onScopeExit([this, atual] {
        Q_Pedido_Romaneio.gotoBookmark(atual);
        Q_Pedido_Romaneio.enableControls();
    });
    // The first position that cannot be inserted again ends the scan and refuses the close. Null
    // and zero mean no position here, so several orders may share them: 0, 0, 1, 2 passes, but 1,
    // 2, 2 does not.
    std::set<double> vistas;
    for (Q_Pedido_Romaneio.first(); !Q_Pedido_Romaneio.eof(); Q_Pedido_Romaneio.next()) {
        const db::Value v = Q_Pedido_Romaneio.fieldByName("ORDEM_CARREGAMENTO").value();
        if (db::isNull(v)) continue;
        const double posicao = db::toFloat(v, "ORDEM_CARREGAMENTO");
        if (posicao <= 0) continue;
        if (!vistas.insert(posicao).second) {
            forms::application().messageBox("Existem várias Ordens de Carregamento na Posição \"" +
                                                numeroCurto(posicao) +
                                                "\" !\r\n\r\nCorrija as ordens antes de Confirmar ou sair da Tela.",
                                            ".:: Advertência ::.", forms::mb::ok | forms::mb::iconWarning);
            return false;
        }
    }
    return true;
}

void TF_Romaneio_Detalhe_Ordem_Carregamento::FormClose(forms::Component*) {
    // Covers a form that is closed with an edit still open; after FormCloseQuery has posted there
    // is nothing left to do.
    if (Q_Pedido_Romaneio.state() == db::DatasetState::Edit) Q_Pedido_Romaneio.post();
}

// Finds the ORDER BY block for a grid column, for example NOME_FANTAZIA gives P_ORDER_FANTAZIA.
// The position column is left out because B_PrintClick chooses that block itself. A column without
// a block, such as HORARIO_RECEBIMENTO, gives an empty text and the report stays unsorted.
std::string TF_Romaneio_Detalhe_Ordem_Carregamento::blocoDaColuna(const std::string& campo) {
    for (const Bloco& b : kBlocos)
        if (campo == b.ordem && std::string(b.nome) != "CARREGAMENTO") return std::string("P_ORDER_") + b.nome;
    return {};
}

// Serves both buttons and tells them apart by the sender: B_Imprime prints directly, anything else
// opens the preview.
void TF_Romaneio_Detalhe_Ordem_Carregamento::B_PrintClick(forms::Component* sender) {
    Q_Relatorio.close();
    // All blocks are switched off first, since the choice made for the previous print is still in
    // the SQL text.
    AtivaBlocosSQL(Q_Relatorio, nomesBlocos(), false);
    // One row with a position is enough for the loading order to win over the clicked column. The
    // loop stops at the first one found.
    bool comPosicao = false;
    if (Q_Pedido_Romaneio.active())
        for (int i = 0; i < Q_Pedido_Romaneio.recordCount() && !comPosicao; ++i)
            comPosicao = !db::isNull(Q_Pedido_Romaneio.valueAt(i, Q_Pedido_Romaneio.fieldByName("ORDEM_CARREGAMENTO")));
    std::string bloco;
    if (comPosicao) bloco = "P_ORDER_CARREGAMENTO";
    else if (!vNomeCampoOrdenacao.empty()) bloco = blocoDaColuna(db::upperCase(vNomeCampoOrdenacao));
    if (!bloco.empty()) AtivaBlocosSQL(Q_Relatorio, {bloco}, true);
    Q_Relatorio.paramByName("SEQUENCIAL_ROMANEIO").setValue(numero_romaneio);
    Q_Relatorio.open();
    // Runs after the query is open and builds the layout anew, so the heading follows the current
    // kind of order.
    montaRelatorio();
    if (sender == B_Imprime) {
        Relatorio->print();
        return;
    }
    auto* preview = new TF_Preview(this);
    F_Preview = preview;
    // The preview is destroyed once Execute returns or throws. The shared pointer variable is
    // cleared only if it still refers to this preview, so a newer one is not lost.
    const auto libera = core::onScopeExit([preview] {
        if (F_Preview == preview) F_Preview = nullptr;
        forms::Component::destroy(preview);
    });
    preview->Execute(*Relatorio);
}

// Builds the layout in code: headings in the page header, one line per order, a weight total at
// the end and a footer with date and page. The callbacks hold references to elements inside this
// report, so they are valid only as long as Relatorio keeps it.
void TF_Romaneio_Detalhe_Ordem_Carregamento::montaRelatorio() {
    Relatorio = std::make_unique<report::Report>();
    report::Report& r = *Relatorio;
    r.setTitle("Listagem Detalhes Ordem Carregamento");
    r.setDataset(&Q_Relatorio);
    report::Band& cab = r.addBand(report::BandKind::pageHeader, "ppHeaderBand1");
    cab.setHeight(110);
    auto& logo = cab.add<report::Image>("ppImage1");
    logo.setBounds(0, 0, 120, 50);
    logo.setStretch(true);
    auto& titulo = cab.add<report::Label>("ppLabel1", "Listagem Detalhes Ordem Carregamento");
    titulo.setBounds(140, 0, 420, 24);
    titulo.setFont(report::Font::pixels(18, true));
    auto& rotuloRomaneio = cab.add<report::Label>("ppLabel2", "Romaneio:");
    rotuloRomaneio.setBounds(140, 32, 70, 18);
    auto& romaneio = cab.add<report::DataText>("ppDBText1", "NUMERO_ROMANEIO");
    romaneio.setBounds(212, 32, 100, 18);
    struct Coluna {
        const char* titulo;
        const char* campo;
        int largura;
    };
    const Coluna colunas[] = {
        {v_ordem_carregamento_romaneio == 1 ? "Ordem Carregamento" : "Ordem Embarque", "ORDEM_CARREGAMENTO", 75},
        {"Pedido", "NUMERO_PEDIDO", 48},
        {"Cliente", "CODIGO_CLIENTE", 45},
        {"Razão Social", "RAZAO_SOCIAL", 138},
        {"Setor Entrega", "DESCRICAO_SETOR_ENTREGA", 72},
        {"Endereço", "ENDERECO", 118},
        {"Bairro", "BAIRRO", 70},
        {"Cidade", "CIDADE", 80},
        {"Peso Bruto", "PESO_BRUTO", 64}};
    report::Band& det = r.addBand(report::BandKind::detail, "ppDetailBand1");
    det.setHeight(18);
    // Running left edge shared by each heading and its data field, which keeps them aligned. The
    // widths add up to 710, and the total and page number below are placed back from that right
    // edge.
    int x = 0;
    for (const Coluna& c : colunas) {
        auto& h = cab.add<report::Label>(std::string("ppLabel") + c.campo, c.titulo);
        h.setBounds(x, 86, c.largura, 18);
        h.setFont(report::Font::pixels(10, true));
        auto& d = det.add<report::DataText>(std::string("ppDBText") + c.campo, c.campo);
        d.setBounds(x, 0, c.largura, 18);
        d.setFont(report::Font::pixels(10));
        if (std::string(c.campo) == "PESO_BRUTO") {
            h.setAlignment(report::Alignment::right);
            d.setAlignment(report::Alignment::right);
            // Formats the weight the same way as the total, so both show two decimals and
            // Brazilian separators.
            d.textOf = [](const db::Field& f) { return pesoTexto(f.asFloat()); };
        }
        x += c.largura;
    }
    report::Band& resumo = r.addBand(report::BandKind::summary, "ppSummaryBand1");
    resumo.setHeight(24);
    auto& total = resumo.add<report::Label>("ppLabelTotal", "TOTAL");
    total.setBounds(0, 4, 100, 18);
    total.setFont(report::Font::pixels(11, true));
    auto& soma = resumo.add<report::Label>("ppDBCalc1", "");
    // Starts at 710 - 120 = 590 and ends at 710, so the right-aligned total sits under the weight
    // column.
    soma.setBounds(x - 120, 4, 120, 18);
    soma.setAlignment(report::Alignment::right);
    soma.setFont(report::Font::pixels(11, true));
    // The total is added up when the summary band is about to print, by row index over the whole
    // result rather than line by line. Null weights are skipped, and a result without rows gives
    // "0,00".
    resumo.onBeforePrint = [this, &soma](report::Band&, bool&) {
        double t = 0;
        const db::Field& peso = Q_Relatorio.fieldByName("PESO_BRUTO");
        for (int i = 0; i < Q_Relatorio.recordCount(); ++i) {
            const db::Value v = Q_Relatorio.valueAt(i, peso);
            if (!db::isNull(v)) t += db::toFloat(v, "PESO_BRUTO");
        }
        soma.setCaption(pesoTexto(t));
    };
    report::Band& rodape = r.addBand(report::BandKind::pageFooter, "ppFooterBand1");
    rodape.setHeight(24);
    auto& emissao = rodape.add<report::Label>("ppLabelEmissao", "Emissão:");
    emissao.setBounds(0, 4, 60, 18);
    auto& data = rodape.add<report::SystemData>("ppSystemVariable1", report::SystemData::Kind::date);
    data.setBounds(62, 4, 100, 18);
    auto& pagina = rodape.add<report::Label>("ppLabelPagina", "Pag.:");
    pagina.setBounds(x - 90, 4, 40, 18);
    auto& numero = rodape.add<report::SystemData>("ppSystemVariable2", report::SystemData::Kind::pageNumber);
    numero.setBounds(x - 48, 4, 48, 18);
    r.onBeforePrint = [this, &logo](report::Report&) {
        if (logotipoCarregado_) return;
        logotipoCarregado_ = true;
        try {
            if (auto img = RetornaLogotipoEmpresa()) logo.setPicture(*img);
        } catch (const std::exception&) {
            // A logo that cannot be read leaves the header without it.
        }
    };
}
