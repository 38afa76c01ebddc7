// The header of the load form: the look-ups (button or F3) of its edits and
// the checks run when the user leaves them, the dispatch place, the export
// and release boxes, the date drop-down and the time edits.
#include "dbutil/U_Global_Library.h"
#include "framework/U_PesquisaGlobal.h"
#include "framework/U_PesquisaGlobal5.h"
#include "loads/U_Romaneio.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "loads/U_Romaneio_DetalheApoio.h"
#include "loads/U_VisualizaMotivoCancelamentoPedido.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/GridColumn.h"

#include <QTime>

#include <cmath>
#include <memory>

using namespace romaneio_detalhe;

namespace {

// Blank text counts as empty just like null, so a code of spaces takes the "nothing typed" branch
// in the exit checks. Zero is a value, not a blank.
bool vazio(const db::Field& f) { return f.isNull() || db::trimmed(f.asString()).empty(); }

// A null or unfocusable control is passed over silently, which is why recusa can leave out its
// edit.
void foca(forms::Control* c) {
    if (c && c->canFocus()) c->setFocus();
}

// Shows the refusal, keeps the focus in the edit and abandons the exit.
[[noreturn]] void recusa(const std::string& texto, forms::MsgKind tipo, forms::Control* edit = nullptr) {
    // The message comes before the focus change, and the throw comes last. The exception also
    // leaves the handler that called the exit check, so nothing after that call runs. Row values
    // written before the refusal stay as they are.
    mensagem(texto, tipo);
    foca(edit);
    throw db::Abort();
}

// The shared look-up windows, or a window of the call's own when the library
// did not create them (as in tests).
template <class Janela>
Janela& janela(Janela* compartilhada, std::unique_ptr<Janela>& propria) {
    // The returned reference points either to the shared window or to the one held in propria. The
    // caller must therefore keep propria alive until it has finished with the window.
    if (compartilhada) return *compartilhada;
    propria.reset(forms::Form::create<Janela>(nullptr));
    return *propria;
}

// The older look-up over a statement filtered by :WordSearch; column `resultado` of the row chosen.
db::Value pesquisaGlobal(const std::string& sql, int resultado) {
    // Declared ahead of the reference so that a window created for this call lives until Open has
    // returned its value.
    std::unique_ptr<TF_PesquisaGlobal> propria;
    TF_PesquisaGlobal& p = janela(F_PesquisaGlobal, propria);
    // A shared window may still carry the statement of an earlier look-up, so its query is closed
    // before the text is replaced.
    p.Query.close();
    p.Query.setDatabaseName("Data_Base");
    p.Query.sql().setText(sql);
    // The column position counts from 1: the carrier look-up passes 3 for its third column,
    // T.SEQUENCIAL_TRANSPORTADORA. Reordering a SELECT list means changing this number in the call
    // too.
    p.ResultField = resultado;
    p.WordSearch = true;
    return p.Open();
}

// The newer look-up over a statement whose parameters `prepara` binds.
template <class Prepara>
db::Value pesquisaGlobal5(const std::string& sql, int resultado, int campoPadrao, Prepara prepara) {
    std::unique_ptr<TF_PesquisaGlobal5> propria;
    TF_PesquisaGlobal5& p = janela(F_PesquisaGlobal5, propria);
    p.Query.close();
    p.Query.setDatabaseName("Data_Base");
    p.Query.sql().setText(sql);
    // Binding has to follow setText, because the parameters come from the statement text. Open
    // then receives the same text again together with the result column.
    prepara(p.Query);
    return p.Open(sql, resultado, campoPadrao, 1, pgWordSearch);
}

// For statements without parameters of their own; the empty lambda leaves the query as setText
// made it.
db::Value pesquisaGlobal5(const std::string& sql, int resultado, int campoPadrao) {
    return pesquisaGlobal5(sql, resultado, campoPadrao, [](db::Query&) {});
}

// "HH:MM" with hours 0-23 and minutes 0-59.
bool horarioValido(const std::string& texto) {
    // An empty text is not a valid time either, so callers that accept a blank must test for it
    // first. "23:59" passes, while "24:00" and "12:60" fail.
    return QTime::fromString(QString::fromStdString(db::trimmed(texto)), "HH:mm").isValid();
}

}  // namespace

// The helpers above have internal linkage, so this wrapper is how other units reach the same
// look-up. The result column counts from 1 here as well.
db::Value romaneio_detalhe::pesquisaAntiga(const std::string& sql, int resultado) {
    return pesquisaGlobal(sql, resultado);
}

db::Value romaneio_detalhe::pesquisaNova(const std::string& sql, int resultado, int campoPadrao) {
    return pesquisaGlobal5(sql, resultado, campoPadrao);
}

// ---- exit checks

void TF_Romaneio_Detalhe::DBEdit2Exit(forms::Component*) {
    db::Query& r = romaneio();
    // The label, edit and button of the CT-e order appear and disappear together, and only a
    // carrier whose GERAR_CONHECIMENTO_TRANSPORTE is 1 shows them.
    auto mostraCTe = [this](bool mostra) {
        lblPedidoCTe->setVisible(mostra);
        edtPedidoCTe->setVisible(mostra);
        btnPesquisaPedidoCTe->setVisible(mostra);
    };
    // Read once for the whole check: the row's fields are written only while it is being edited,
    // whereas visibility, weight and the monitoring tab are refreshed in browse mode too.
    const bool editando = r.editing();
    if (vazio(r.fieldByName("SEQUENCIAL_TRANSPORTADORA"))) {
        // The name and the CT-e order both depend on the carrier, so they go when its code goes.
        if (editando) {
            atribui(r.fieldByName("RAZAO_SOCIAL_TRANSPORTADORA"), {});
            atribui(r.fieldByName("ID_CTE_PEDIDO"), {});
        }
        mostraCTe(false);
        // Without a carrier the old carrier's capacity and monitoring no longer hold.
        AtualizaPeso();
        ExibeAbaMonitoramento();
        return;
    }
    auto t = consulta("Q_Transportadora",
                      "SELECT /*PRG # 4233*/ T.RAZAO_SOCIAL, T.GERAR_CONHECIMENTO_TRANSPORTE, "
                      "T.UTILIZA_SISTEMA_MONITORAMENTO, T.ID_ENTIDADE, T.PLACA_VEICULO, T.UF_PLACA "
                      "FROM ORVEX_VEN.TRANSPORTADORA T WHERE T.SEQUENCIAL_TRANSPORTADORA = :CODIGO");
    t->paramByName("CODIGO").setAsFloat(r.fieldByName("SEQUENCIAL_TRANSPORTADORA").asFloat());
    t->open();
    if (!t->isEmpty()) {
        if (editando) {
            atribui(r.fieldByName("RAZAO_SOCIAL_TRANSPORTADORA"), t->fieldByName("RAZAO_SOCIAL").value());
            // findField gives null when the load query has no such column, so the flag is copied
            // only where the column exists. The fields read with fieldByName are required.
            if (db::Field* m = r.findField("UTILIZA_SISTEMA_MONITORAMENTO"))
                atribui(*m, t->fieldByName("UTILIZA_SISTEMA_MONITORAMENTO").value());
        }
        const db::Field& gera = t->fieldByName("GERAR_CONHECIMENTO_TRANSPORTE");
        // A null flag counts as no, and so does any number other than 1.
        mostraCTe(!gera.isNull() && gera.asInteger() == 1);
        const db::Field& entidade = t->fieldByName("ID_ENTIDADE");
        // A carrier without an entity is accepted without the activity test. For an inactive one
        // the refusal leaves the handler here, after the name was filled but before the plate, the
        // weight and the monitoring tab are dealt with.
        if (!entidade.isNull() && EntidadeAtiva(entidade.asFloat()) == 0)
            recusa(kTransportadoraInativa, forms::MsgKind::error, DBEdit2);
    } else {
        // An unknown code brings no message: the typed code stays, its name and CT-e order are
        // cleared, and monitoring becomes 0 rather than null.
        if (editando) {
            atribui(r.fieldByName("RAZAO_SOCIAL_TRANSPORTADORA"), {});
            atribui(r.fieldByName("ID_CTE_PEDIDO"), {});
            if (db::Field* m = r.findField("UTILIZA_SISTEMA_MONITORAMENTO")) atribui(*m, std::int64_t(0));
        }
        mostraCTe(false);
    }
    // The carrier's own plate fills an empty plate.
    if (editando && !t->isEmpty() && vazio(r.fieldByName("PLACA_VEICULO"))) {
        // Plate and state are copied as a pair, but only the plate is tested. A state typed
        // without a plate is therefore replaced by the carrier's.
        atribui(r.fieldByName("PLACA_VEICULO"), t->fieldByName("PLACA_VEICULO").value());
        atribui(r.fieldByName("UF_PLACA"), t->fieldByName("UF_PLACA").value());
    }
    // These run last so that they see the carrier fields and the plate as the steps above left
    // them.
    AtualizaPeso();
    ExibeAbaMonitoramento();
}

void TF_Romaneio_Detalhe::DBEdit4Exit(forms::Component*) {
    db::Query& r = romaneio();
    if (vazio(r.fieldByName("CODIGO_VEICULO"))) {
        // Without a vehicle only its description goes; the plate, the crew and the weighing on the
        // row are kept.
        r.fieldByName("VEICULO_DESCRICAO").clear();
        return;
    }
    auto e = consulta("Q_Equipamento",
                      "SELECT /*PRG# 8242*/ E.DESCRICAO, ORVEX_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO) "
                      "DESCRICAO_COMPLETA, E.NUMERO_PLACA, E.UF_PLACA, E.ATIVO_INATIVO FROM ORVEX_FRO.EQUIPAMENTO E "
                      "WHERE E.CODIGO_EQUIPAMENTO = :CODIGO");
    e->paramByName("CODIGO").setAsFloat(r.fieldByName("CODIGO_VEICULO").asFloat());
    e->open();
    if (e->isEmpty()) recusa("Atenção! Veículo não localizado. Verifique!", forms::MsgKind::warning, DBEdit4);
    // Only 'A' is accepted, so a null or any other letter is refused as inactive. The vehicle
    // look-up filters on the same letter, so what it lists passes here.
    if (e->fieldByName("ATIVO_INATIVO").asString() != "A")
        recusa("Atenção! Veículo encontra-se Inativo no sistema. Verifique!", forms::MsgKind::warning, DBEdit4);
    // The cut to 30 is made on a QString, so an accented letter counts as one character and is not
    // split in the middle of its UTF-8 bytes. The look-up shows the same 30 characters through
    // SUBSTR.
    r.fieldByName("VEICULO_DESCRICAO")
        .setAsString(QString::fromStdString(e->fieldByName("DESCRICAO_COMPLETA").asString()).left(30).toStdString());
    AtualizaPeso();
    // The hyphen becomes a blank, so "ABC-1234" is stored as "ABC 1234", the form the vehicle
    // look-up also shows. The weighing look-up strips both characters before comparing plates.
    r.fieldByName("PLACA_VEICULO")
        .setAsString(QString::fromStdString(e->fieldByName("NUMERO_PLACA").asString()).replace('-', ' ').toStdString());
    r.fieldByName("UF_PLACA").setValue(e->fieldByName("UF_PLACA").value());
    // A weighing is chosen by the plate, which has just been set again. It is dropped on each
    // accepted exit, even when the vehicle code did not change, and must then be chosen anew.
    r.fieldByName("ID_PESAGEM").clear();

    // The vehicle's usual crew fills a crew not typed yet.
    if (!vazio(r.fieldByName("CODIGO_MOTORISTA")) || !vazio(r.fieldByName("CODIGO_ENTREGADOR"))) return;
    // Reached only when both driver and helper are blank; one typed code is enough to skip the
    // fill. The two joins to FUNCIONARIO return a row only if both usual codes exist as employees,
    // so a half-filled setup counts as no setup.
    auto p = consulta("Q_ParametroEquipamento",
                      "SELECT PE.CODIGO_MOTORISTA, PE.CODIGO_ENTREGADOR FROM ORVEX_VEN.PARAMETRO_EQUIPAMENTO PE, "
                      "ORVEX_RH.FUNCIONARIO M, ORVEX_RH.FUNCIONARIO EN "
                      "WHERE PE.CODIGO_EQUIPAMENTO = :CODIGO AND M.CODIGO_FUNCIONARIO = PE.CODIGO_MOTORISTA "
                      "AND EN.CODIGO_FUNCIONARIO = PE.CODIGO_ENTREGADOR");
    p->paramByName("CODIGO").setAsFloat(r.fieldByName("CODIGO_VEICULO").asFloat());
    p->open();
    if (!p->isEmpty()) {
        // The exit check is called by hand after each code to fetch the name and test the
        // employee. An inactive driver is refused inside DBEdit5Exit, and then the helper is not
        // filled at all.
        r.fieldByName("CODIGO_MOTORISTA").setValue(p->fieldByName("CODIGO_MOTORISTA").value());
        DBEdit5Exit(DBEdit5);
        r.fieldByName("CODIGO_ENTREGADOR").setValue(p->fieldByName("CODIGO_ENTREGADOR").value());
        DBEdit6Exit(DBEdit6);
    } else {
        // No usual crew: the codes are already blank here, but names of an earlier crew could
        // still be on the row.
        for (const char* c : {"CODIGO_MOTORISTA", "CODIGO_ENTREGADOR", "MOTORISTA_NOME", "ENTREGADOR_NOME"})
            r.fieldByName(c).clear();
    }
}

// Common check of the driver and the two helpers. It writes the name for the code and then refuses
// an employee whose entity is inactive. The column names and the refusal text come from the
// caller, so the three edits follow the same rules.
void romaneio_detalhe::funcionario(db::Query& r, const char* campoCodigo, const char* campoNome,
                                   const std::string& inativo, forms::Control* edit) {
    const db::Field& codigo = r.fieldByName(campoCodigo);
    // A blank code is passed on as a null key, not as 0, so it cannot match an employee numbered
    // 0.
    const db::Value chave = vazio(codigo) ? db::Value{} : db::Value(codigo.asFloat());
    const db::Value nome = RetornaCampo("ORVEX_RH.FUNCIONARIO", "NOME", "CODIGO_FUNCIONARIO", "", chave);
    r.fieldByName(campoNome).setValue(nome);
    // Without a name there is no employee to test, so an unknown code leaves the name empty and
    // gives no message.
    if (db::isNull(nome)) return;
    const db::Value entidade = RetornaCampo("ORVEX_RH.FUNCIONARIO", "ID_ENTIDADE", "CODIGO_FUNCIONARIO", "", chave);
    // An employee without an entity passes. Only the result 0 refuses, and by then the name has
    // already been written to the row.
    if (!db::isNull(entidade) && EntidadeAtiva(db::toFloat(entidade, "ID_ENTIDADE")) == 0)
        recusa(inativo, forms::MsgKind::error, edit);
}

// Besides the user leaving the edit, DBEdit4Exit and the driver look-up call this after setting
// the code, and both rely on its refusal reaching them as an exception.
void TF_Romaneio_Detalhe::DBEdit5Exit(forms::Component*) {
    funcionario(romaneio(), "CODIGO_MOTORISTA", "MOTORISTA_NOME", kMotoristaInativo, DBEdit5);
}

void TF_Romaneio_Detalhe::DBEdit6Exit(forms::Component*) {
    funcionario(romaneio(), "CODIGO_ENTREGADOR", "ENTREGADOR_NOME", kEntregadorInativo, DBEdit6);
}

// The second helper has its own code and name columns but is refused with the same text as the
// first.
void TF_Romaneio_Detalhe::DBE_Entregador2Exit(forms::Component*) {
    funcionario(romaneio(), "CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2", kEntregadorInativo, DBE_Entregador2);
}

void TF_Romaneio_Detalhe::DBEdit7Exit(forms::Component*) {
    db::Query& r = romaneio();
    // A blank code empties the name without a query. This check refuses nothing; it only keeps the
    // name in step with the code.
    const db::Field& codigo = r.fieldByName("SEQUENCIAL_REGIAO_VENDA");
    r.fieldByName("NOME_REGIAO")
        .setValue(vazio(codigo) ? db::Value{}
                                : RetornaCampo("ORVEX_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", "",
                                               db::Value(codigo.asFloat())));
}

// One statement serves both the list of master loads and the check of a typed one, so the two
// cannot drift apart. With true it is narrowed to :ROMANEIO_MESTRE; with false it leaves out the
// current load through :SEQUENCIAL_ROMANEIO. Either way just one of these two parameters exists in
// the text.
std::string TF_Romaneio_Detalhe::SqlRomaneiosMestre(bool somenteInformado) const {
    // Per load and its transshipment loads, over orders with a payment
    // payment kind, a category and something to invoice: orders, invoiced
    // orders, invoices and printed invoices. A re-delivered order counts its
    // invoiced delivery controls of the load instead.
    const std::string controles =
        "(SELECT COUNT(*) FROM ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS CPE WHERE CPE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
        " AND CPE.SEQUENCIAL_ROMANEIO_REENTREGA = P.SEQUENCIAL_ROMANEIO AND CPE.SITUACAO = 'F')";
    // The closing parenthesis is left out on purpose: one use closes the subquery directly, the
    // other first adds a condition on NS.SITUACAO to count only printed invoices. An invoice
    // belongs to the order in SQ_PEDIDO_REMESSA_CONTA_ORDEM when that is filled, otherwise to its
    // own order. A null ORIGEM is counted.
    const std::string notas =
        "(SELECT COUNT(*) FROM ORVEX_MAT.NOTA_SAIDA NS"
        " WHERE NVL(NS.SQ_PEDIDO_REMESSA_CONTA_ORDEM, NS.SEQUENCIAL_PEDIDO) = P.SEQUENCIAL_PEDIDO"
        " AND NVL(NS.ORIGEM, ' ') <> 'M'";
    const std::string reentrega = "NVL(P.REENTREGA, 0) = 1";
    // GRUPO folds each load into its master: load 12 with master 10 and load 10 itself are both
    // counted under 10. The inner joins and EXISTS mean that a group without a qualifying order
    // yields no row, so the load is not offered. A re-delivered order with one invoiced control
    // adds 1 to each of the three later counts.
    const std::string contagens =
        "SELECT NVL(RG.SEQUENCIAL_ROMANEIO_MESTRE, RG.SEQUENCIAL_ROMANEIO) GRUPO,"
        "       SUM(CASE WHEN NVL(P.SITUACAO, ' ') <> 'C' THEN 1 ELSE 0 END) PEDIDOS,"
        "       SUM(CASE WHEN " +
        reentrega + " THEN " + controles +
        " WHEN P.SITUACAO = 'F' THEN 1 ELSE 0 END) PEDIDOS_FATURADOS,"
        "       SUM(CASE WHEN " +
        reentrega + " THEN " + controles + " ELSE " + notas +
        ") END) NOTAS_FISCAIS,"
        "       SUM(CASE WHEN " +
        reentrega + " THEN " + controles + " ELSE " + notas +
        " AND (NS.SITUACAO IN ('C', 'R', 'I') OR (NS.SITUACAO = 'G' AND NVL(CAT.GERA_DOC_SEM_VALIDADE_FISCAL, 0) <> "
        "0)))"
        " END) NOTAS_IMPRESSAS"
        "  FROM ORVEX_VEN.ROMANEIO RG, ORVEX_VEN.PEDIDO P, ORVEX_VEN.CATEGORIA_PEDIDO CAT"
        " WHERE RG.CODIGO_EMPRESA = :CODIGO_EMPRESA"
        "   AND P.SEQUENCIAL_ROMANEIO = RG.SEQUENCIAL_ROMANEIO"
        "   AND P.ID_ESPECIE_COBRANCA IS NOT NULL"
        "   AND CAT.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO"
        "   AND EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
        "               AND NVL(I.QUANTIDADE_FATURAR, 0) > 0)"
        " GROUP BY NVL(RG.SEQUENCIAL_ROMANEIO_MESTRE, RG.SEQUENCIAL_ROMANEIO)";
    // The branches are tried in order. With 5 orders and 3 invoiced the load is 'A' if it has
    // plate, state and seal, or freight mode 9 and a seal; otherwise it is 'P'. With all 5
    // invoiced, 4 of 6 invoices printed gives 'F' and 6 of 6 gives 'I'. No invoices at all falls
    // through to the fifth branch, again 'F'.
    const std::string tipo =
        "CASE WHEN K.PEDIDOS_FATURADOS < K.PEDIDOS"
        "          AND ((R.PLACA_VEICULO IS NOT NULL AND R.UF_PLACA IS NOT NULL AND R.NUMERO_LACRE IS NOT NULL)"
        "               OR (R.CODIGO_MODALIDADE_FRETE = 9 AND R.NUMERO_LACRE IS NOT NULL)) THEN 'A'"
        "     WHEN K.PEDIDOS_FATURADOS < K.PEDIDOS THEN 'P'"
        "     WHEN K.NOTAS_IMPRESSAS < K.NOTAS_FISCAIS THEN 'F'"
        "     WHEN K.NOTAS_IMPRESSAS > 0 AND K.NOTAS_IMPRESSAS = K.NOTAS_FISCAIS THEN 'I'"
        "     WHEN K.PEDIDOS_FATURADOS = K.PEDIDOS THEN 'F'"
        "     ELSE 'P' END";
    // The type is computed in the inner query because WHERE cannot use an alias of its own SELECT;
    // the outer one keeps just 'A' and 'P'. The date range covers one whole day: 14:30 on the 10th
    // admits loads from 00:00 on the 10th up to, not including, 00:00 on the 11th, and a null date
    // means today. Callers read the three columns by position, so their order must stay.
    return "SELECT /*PRG # 4233*/ C.SEQUENCIAL_ROMANEIO \"Romaneio\", C.PLACA_VEICULO \"Placa Veículo\","
           " C.MOTORISTA \"Motorista\"\n"
           "  FROM (SELECT R.SEQUENCIAL_ROMANEIO, R.PLACA_VEICULO, R.DATA, F.NOME MOTORISTA, K.PEDIDOS, " +
           tipo +
           " TIPO_ROMANEIO\n"
           "          FROM ORVEX_VEN.ROMANEIO R\n"
           "          JOIN (" +
           contagens +
           ") K ON K.GRUPO = R.SEQUENCIAL_ROMANEIO\n"
           "          LEFT JOIN ORVEX_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA\n"
           "         WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
           "           AND NVL(R.SITUACAO, 'A') <> 'C'\n"
           "           AND NVL(R.TRANSBORDO_CARGA, 0) = 0\n"
           "           AND R.SEQUENCIAL_ROMANEIO_MESTRE IS NULL\n"
           "           AND R.DATA >= TRUNC(NVL(:DATA, SYSDATE)) AND R.DATA < TRUNC(NVL(:DATA, SYSDATE)) + 1\n" +
           (somenteInformado ? "           AND R.SEQUENCIAL_ROMANEIO = :ROMANEIO_MESTRE\n"
                             : "           AND R.SEQUENCIAL_ROMANEIO <> :SEQUENCIAL_ROMANEIO\n") +
           "       ) C\n"
           " WHERE C.PEDIDOS > 0 AND C.TIPO_ROMANEIO NOT IN ('F', 'I')\n"
           " ORDER BY C.DATA, C.SEQUENCIAL_ROMANEIO DESC";
}

namespace {

// The parameters of the candidate statement from the load row.
void parametrosMestre(db::Query& q, db::Query& r, const db::Value& empresa) {
    // The type is set before the value throughout, so that a null value is still bound with a
    // definite type.
    db::Param& e = q.paramByName("CODIGO_EMPRESA");
    e.setDataType(db::DataType::Float);
    e.setValue(empresa);
    db::Param& d = q.paramByName("DATA");
    d.setDataType(db::DataType::DateTime);
    d.setValue(r.fieldByName("DATA").value());
    // The text holds either this parameter or the next one, depending on how SqlRomaneiosMestre
    // was called. findParam lets the same code serve both, since the absent one is simply null.
    if (db::Param* s = q.params().findParam("SEQUENCIAL_ROMANEIO")) {
        s->setDataType(db::DataType::Float);
        s->setValue(r.fieldByName("SEQUENCIAL_ROMANEIO").value());
    }
    if (db::Param* m = q.params().findParam("ROMANEIO_MESTRE")) {
        m->setDataType(db::DataType::Float);
        m->setValue(r.fieldByName("SEQUENCIAL_ROMANEIO_MESTRE").value());
    }
}

}  // namespace

void TF_Romaneio_Detalhe::DBEdit8Exit(forms::Component*) {
    db::Query& r = romaneio();
    if (r.fieldByName("SEQUENCIAL_ROMANEIO_MESTRE").isNull()) return;
    // The typed number goes through the same filters as the list, so a load of another day, a
    // cancelled one or one already invoiced finds no row.
    auto c = consulta("Q_RomaneioMestre", SqlRomaneiosMestre(true));
    parametrosMestre(*c, r, empresa());
    c->open();
    if (c->isEmpty()) {
        mensagem("Atenção! Romaneio mestre incompatível.", forms::MsgKind::information);
        // Unlike recusa, which leaves the typed value, this refusal empties the master number
        // before returning the focus. An incompatible master therefore does not stay on the row.
        r.fieldByName("SEQUENCIAL_ROMANEIO_MESTRE").clear();
        foca(DBEdit8);
        throw db::Abort();
    }
    // Fields count from 0 here, so 1 is the plate and 2 the driver, while the look-up's result
    // column counts from 1.
    const std::string placa = db::trimmed(c->field(1).asString());
    const std::string motorista = c->field(2).asString();
    // With a plate the text reads "ABC 1234 - driver"; without one the driver stands alone, with
    // no leading dash.
    r.fieldByName("DESCRICAO_ROMANEIO_MESTRE").setAsString(placa.empty() ? motorista : placa + " - " + motorista);
    ExibeAbaMonitoramento();
}

void TF_Romaneio_Detalhe::DBEdit13Exit(forms::Component*) {
    db::Query& r = romaneio();
    if (vazio(r.fieldByName("ID_PESAGEM"))) {
        // With no weighing to supply them, plate and state are open for typing again.
        DBEdit10->setEnabled(true);
        cbUF->setEnabled(true);
        return;
    }
    auto p = consulta("Q_PesagemInformada",
                      "SELECT /*PRG #7918*/ P.PLACA, P.UF, P.ID_PESAGEM, P.DATA_TARA, P.CANCELADO "
                      "FROM ORVEX_PEC.PESAGEM P, ORVEX_PEC.CATEGORIA_PESAGEM C "
                      "WHERE C.ID_CATEGORIA_PESAGEM = P.ID_CATEGORIA_PESAGEM AND P.ID_PESAGEM = :ID_PESAGEM");
    p->paramByName("ID_PESAGEM").setAsFloat(r.fieldByName("ID_PESAGEM").asFloat());
    p->open();
    if (p->isEmpty()) return;
    // A null CANCELADO means not cancelled; only 1 refuses.
    const db::Field& cancelado = p->fieldByName("CANCELADO");
    if (!cancelado.isNull() && cancelado.asInteger() == 1) {
        mensagem("ATENÇÃO! Pesagem Balanção informada foi Cancelada.", forms::MsgKind::error);
        // Plate and state are cleared along with the weighing number, so that values taken from a
        // cancelled weighing do not remain on the load.
        for (const char* c : {"ID_PESAGEM", "PLACA_VEICULO", "UF_PLACA"}) r.fieldByName(c).clear();
        foca(DBEdit13);
        throw db::Abort();
    }
    // The state is copied even when null, but the plate only when the weighing has one, so an
    // existing plate survives a weighing without it.
    r.fieldByName("UF_PLACA").setValue(p->fieldByName("UF").value());
    if (!vazio(p->fieldByName("PLACA"))) r.fieldByName("PLACA_VEICULO").setValue(p->fieldByName("PLACA").value());
    // The test is on the load row after the copy, not on the weighing. A plate the load already
    // had therefore locks the edit as well, and only a blank one can still be typed.
    DBEdit10->setEnabled(vazio(r.fieldByName("PLACA_VEICULO")));
    cbUF->setEnabled(vazio(r.fieldByName("UF_PLACA")));
}

void TF_Romaneio_Detalhe::edtPedidoCTeExit(forms::Component*) {
    db::Query& r = romaneio();
    if (r.fieldByName("ID_CTE_PEDIDO").isNull()) return;
    // The carrier is matched in the ON clause, not in WHERE. An existing order thus returns a row
    // even when its issuer is another carrier, with a null T.SEQUENCIAL_TRANSPORTADORA. That
    // separates "not registered" (no row) from "different carrier" (null column).
    auto c = consulta("Q_PedidoCTe",
                      "SELECT /*PRG # 4233*/ CP.SITUACAO, T.SEQUENCIAL_TRANSPORTADORA, "
                      "ORVEX_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE(CP.ID_CTE_PEDIDO) SALDO_PEDIDO_CTE "
                      "FROM ORVEX_FIS.CTE_PEDIDO CP LEFT JOIN ORVEX_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = "
                      "CP.ID_EMITENTE AND T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA "
                      "WHERE CP.ID_CTE_PEDIDO = :ID_CTE_PEDIDO");
    c->paramByName("ID_CTE_PEDIDO").setAsFloat(r.fieldByName("ID_CTE_PEDIDO").asFloat());
    // A load without a carrier binds null, which matches nothing, so the order is refused as
    // belonging to a different carrier.
    db::Param& t = c->paramByName("SEQUENCIAL_TRANSPORTADORA");
    t.setDataType(db::DataType::Float);
    t.setValue(r.fieldByName("SEQUENCIAL_TRANSPORTADORA").value());
    c->open();
    if (c->isEmpty()) recusa("Atenção! Pedido CT-e não cadastrado.", forms::MsgKind::information, edtPedidoCTe);
    if (c->fieldByName("SEQUENCIAL_TRANSPORTADORA").isNull())
        recusa("Atenção! O emitente do Pedido CT-e é diferente da transportadora informada.",
               forms::MsgKind::confirmation, edtPedidoCTe);
    const std::string situacao = c->fieldByName("SITUACAO").asString();
    if (situacao == "F")
        recusa("Atenção! O Pedido CT-e informado já está Fechado.", forms::MsgKind::confirmation, edtPedidoCTe);
    if (situacao == "C")
        recusa("Atenção! O Pedido CT-e informado foi Cancelado.", forms::MsgKind::confirmation, edtPedidoCTe);
    // A null balance is refused like zero. None of the refusals in this check clears the order
    // number; it stays in the edit to be corrected.
    const db::Field& saldo = c->fieldByName("SALDO_PEDIDO_CTE");
    if (saldo.isNull() || saldo.asFloat() <= 0)
        recusa("Atenção! O Saldo do Pedido CT-e deve ser maior que zero.", forms::MsgKind::information, edtPedidoCTe);
}

void TF_Romaneio_Detalhe::edt_SetorEntregaExit(forms::Component*) {
    db::Query& r = romaneio();
    if (vazio(r.fieldByName("CODIGO_SETOR_ENTREGA"))) return;
    auto s = consulta("Q_SetorEntrega",
                      "SELECT S.DESCRICAO, S.ID_SETOR_ENTREGA FROM ORVEX_VEN.SETOR_ENTREGA S "
                      "WHERE S.CODIGO_SETOR_ENTREGA = :CODIGO AND S.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    s->paramByName("CODIGO").setAsString(r.fieldByName("CODIGO_SETOR_ENTREGA").asString());
    // The sector code is looked up within the company, so the same code in another company does
    // not match.
    db::Param& e = s->paramByName("CODIGO_EMPRESA");
    e.setDataType(db::DataType::Float);
    e.setValue(empresa());
    s->open();
    // An unknown code empties both the description and the internal ID, so the row does not keep
    // the ID of a sector typed earlier. No message is shown.
    r.fieldByName("DESCRICAO_SETOR_ENTREGA").setValue(s->isEmpty() ? db::Value{} : s->fieldByName("DESCRICAO").value());
    r.fieldByName("ID_SETOR_ENTREGA").setValue(s->isEmpty() ? db::Value{} : s->fieldByName("ID_SETOR_ENTREGA").value());
}

void TF_Romaneio_Detalhe::DBELocalExpedicaoExit(forms::Component*) {
    db::Query& r = romaneio();
    const db::Field& id = r.fieldByName("ID_ARMAZEM_EXPORTACAO");
    const db::Value chave = vazio(id) ? db::Value{} : db::Value(id.asFloat());
    r.fieldByName("NOME_ARMAZEM")
        .setValue(RetornaCampo("ORVEX_VEN.ARMAZEM_EXPORTACAO", "NOME", "ID_ARMAZEM_EXPORTACAO", "", chave));
    const db::Value forma =
        RetornaCampo("ORVEX_VEN.ARMAZEM_EXPORTACAO", "FORMA_INTEGRACAO", "ID_ARMAZEM_EXPORTACAO", "", chave);
    // Only 'W' hides the two file buttons; a warehouse without a form of integration shows them.
    // This controls visibility, while cxDBRGLocalExpedicaoClick controls whether they are enabled,
    // so both handlers must agree before a button can be used.
    const bool web = !db::isNull(forma) && db::toText(forma) == "W";
    B_SalvarArquivo->setVisible(!web);
    B_EnviarArquivo->setVisible(!web);
}

void TF_Romaneio_Detalhe::RG_TipoTransporteExit(forms::Component*) { AtualizaPeso(); }

// ---- look-ups

void TF_Romaneio_Detalhe::b_transportadoraClick(forms::Component*) {
    foca(DBEdit2);
    const db::Value v = pesquisaGlobal(
        "SELECT /*PRG # 4233*/ V.FANTASIA \"Nome Fantasia\", T.RAZAO_SOCIAL \"Razão Social\", "
        "T.SEQUENCIAL_TRANSPORTADORA \"Código\" FROM ORVEX_VEN.TRANSPORTADORA T, ORVEX_VEN.V_ENTIDADE V "
        "WHERE V.ID_ENTIDADE = T.ID_ENTIDADE AND V.FANTASIA LIKE :WordSearch ORDER BY 1",
        3);
    // Null means nothing was chosen, and the row keeps its previous carrier. The other look-ups do
    // the same, except the one for the CT-e order.
    if (db::isNull(v)) return;
    romaneio().fieldByName("SEQUENCIAL_TRANSPORTADORA").setValue(v);
    // Setting the field does not run the exit check, so it is called here. A chosen code thus gets
    // the same name fill and refusals as a typed one; the other look-ups follow this pattern.
    DBEdit2Exit(DBEdit2);
}

void TF_Romaneio_Detalhe::b_veiculoClick(forms::Component*) {
    foca(DBEdit4);
    const db::Value v = pesquisaGlobal5(
        "SELECT DISTINCT /*PRG # 4233*/ SUBSTR(ORVEX_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO), 1, 30) "
        "\"Descrição\", E.CODIGO_EQUIPAMENTO \"Código\", REPLACE(E.NUMERO_PLACA, '-', ' ') \"Placa\", M.NOME "
        "\"Motorista\", "
        "CASE WHEN E.CONDICAO_EQUIPAMENTO = 'P' THEN 'Próprio' ELSE 'Terceiro' END \"Transporte\" "
        "FROM ORVEX_FRO.EQUIPAMENTO E LEFT JOIN ORVEX_VEN.PARAMETRO_EQUIPAMENTO PE ON PE.CODIGO_EQUIPAMENTO = "
        "E.CODIGO_EQUIPAMENTO LEFT JOIN ORVEX_RH.FUNCIONARIO M ON M.CODIGO_FUNCIONARIO = PE.CODIGO_MOTORISTA "
        "WHERE E.ATIVO_INATIVO = 'A'",
        2, 1);
    if (db::isNull(v)) return;
    romaneio().fieldByName("CODIGO_VEICULO").setValue(v);
    DBEdit4Exit(DBEdit4);
}

void TF_Romaneio_Detalhe::b_motoristaClick(forms::Component*) {
    foca(DBEdit5);
    // The three crew look-ups share this statement and expect the employee code in its second
    // column, so a change in its column order affects all of them.
    const db::Value v = pesquisaGlobal(kFuncionariosComEntidade, 2);
    if (db::isNull(v)) return;
    romaneio().fieldByName("CODIGO_MOTORISTA").setValue(v);
    DBEdit5Exit(DBEdit5);
}

void TF_Romaneio_Detalhe::b_entregadorClick(forms::Component*) {
    foca(DBEdit6);
    const db::Value v = pesquisaGlobal(kFuncionariosComEntidade, 2);
    if (db::isNull(v)) return;
    romaneio().fieldByName("CODIGO_ENTREGADOR").setValue(v);
    DBEdit6Exit(DBEdit6);
}

void TF_Romaneio_Detalhe::b_entregador2Click(forms::Component*) {
    foca(DBE_Entregador2);
    const db::Value v = pesquisaGlobal(kFuncionariosComEntidade, 2);
    if (db::isNull(v)) return;
    romaneio().fieldByName("CODIGO_ENTREGADOR2").setValue(v);
    DBE_Entregador2Exit(DBE_Entregador2);
}

void TF_Romaneio_Detalhe::b_regiao_vendaClick(forms::Component*) {
    foca(DBEdit7);
    // Here the code is the first column and the name the second, so the result column is 1 and the
    // sort is by 2.
    const db::Value v = pesquisaGlobal(
        "SELECT /*PRG # 4233*/ R.SEQUENCIAL_REGIAO_VENDA \"Código Região\", R.NOME \"Nome\" "
        "FROM ORVEX_FIN.REGIAO_VENDA R WHERE R.NOME LIKE :WordSearch ORDER BY 2",
        1);
    if (db::isNull(v)) return;
    romaneio().fieldByName("SEQUENCIAL_REGIAO_VENDA").setValue(v);
    DBEdit7Exit(DBEdit7);
}

void TF_Romaneio_Detalhe::b_romaneio_mestreClick(forms::Component*) {
    foca(DBEdit8);
    db::Query& r = romaneio();
    // The lambda holds the row by reference, which is enough because it runs before the look-up
    // returns.
    const db::Value v =
        pesquisaGlobal5(SqlRomaneiosMestre(false), 1, 2, [&](db::Query& q) { parametrosMestre(q, r, empresa()); });
    if (db::isNull(v)) return;
    r.fieldByName("SEQUENCIAL_ROMANEIO_MESTRE").setValue(v);
    // Runs the statement again, narrowed to the chosen load, which is what fills the description.
    DBEdit8Exit(DBEdit8);
}

void TF_Romaneio_Detalhe::btn_pesagemClick(forms::Component*) {
    foca(DBEdit13);
    db::Query& r = romaneio();
    // With a vehicle, only the weighings of the load's plate (and state).
    const bool porPlaca = !vazio(r.fieldByName("CODIGO_VEICULO")) && db::trimmed(DBEdit4->text()) != "0";
    // The state narrows the list only together with the plate, never alone.
    const bool porUF = porPlaca && !vazio(r.fieldByName("UF_PLACA"));
    // Plates are compared without hyphens and blanks, so "ABC-1234" matches "ABC 1234". The window
    // is today and the three days before: on the 10th it runs from 00:00 on the 7th up to, not
    // including, 00:00 on the 11th.
    const std::string sql =
        std::string(
            "SELECT /*PRG # 4233*/ P.PLACA \"Placa\", P.UF \"UF\", P.ID_PESAGEM \"Pesagem\", "
            "P.DATA_TARA \"Data Pesagem Tara\", P.OBSERVACAO \"Observação\" "
            "FROM ORVEX_PEC.PESAGEM P, ORVEX_PEC.CATEGORIA_PESAGEM C "
            "WHERE C.ID_CATEGORIA_PESAGEM = P.ID_CATEGORIA_PESAGEM AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA "
            "AND NVL(P.CANCELADO, 0) = 0 AND P.TARA > 0 "
            "AND P.DATA_CRIACAO >= TRUNC(SYSDATE) - 3 AND P.DATA_CRIACAO < TRUNC(SYSDATE) + 1 ") +
        (porPlaca ? "AND REPLACE(REPLACE(P.PLACA, '-', ''), ' ', '') = REPLACE(REPLACE(:PLACA, '-', ''), ' ', '') "
                  : "") +
        (porUF ? "AND P.UF = :UF " : "") + "ORDER BY P.ID_PESAGEM DESC";
    const db::Value v = pesquisaGlobal5(sql, 3, 1, [&](db::Query& q) {
        db::Param& e = q.paramByName("CODIGO_EMPRESA");
        e.setDataType(db::DataType::Float);
        e.setValue(empresa());
        // The flags that put :PLACA and :UF into the text also decide the binding. If the two
        // differed, a parameter would be missing from the statement or left unbound.
        if (porPlaca) q.paramByName("PLACA").setAsString(r.fieldByName("PLACA_VEICULO").asString());
        if (porUF) q.paramByName("UF").setAsString(r.fieldByName("UF_PLACA").asString());
    });
    if (db::isNull(v)) return;
    r.fieldByName("ID_PESAGEM").setValue(v);
    DBEdit13Exit(DBEdit13);
}

void TF_Romaneio_Detalhe::btnPesquisaPedidoCTeClick(forms::Component*) {
    foca(edtPedidoCTe);
    db::Query& r = romaneio();
    // The list already demands what edtPedidoCTeExit checks: this carrier as issuer, a balance
    // above zero, and a situation that is neither 'F' nor 'C'. The choice is therefore stored
    // without calling that check. A load without a carrier gets an empty list.
    const db::Value v = pesquisaGlobal5(
        "SELECT /*PRG # 4233*/ CP.ID_CTE_PEDIDO \"Pedido\", CP.DATA \"Data Emissao\", EM.NOME \"Emitente\", "
        "ORVEX_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE(CP.ID_CTE_PEDIDO) \"Saldo Pedido\" "
        "FROM ORVEX_FIS.CTE_PEDIDO CP LEFT JOIN ORVEX_VEN.ENTIDADE EM ON EM.ID_ENTIDADE = CP.ID_REMETENTE "
        "WHERE CP.CODIGO_EMPRESA = :CODIGO_EMPRESA AND CP.SITUACAO IN ('P', 'A') "
        "AND ORVEX_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE(CP.ID_CTE_PEDIDO) > 0 "
        "AND CP.ID_EMITENTE = (SELECT T.ID_ENTIDADE FROM ORVEX_VEN.TRANSPORTADORA T "
        "WHERE T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA) ORDER BY CP.ID_CTE_PEDIDO",
        1, 2, [&](db::Query& q) {
            db::Param& e = q.paramByName("CODIGO_EMPRESA");
            e.setDataType(db::DataType::Float);
            e.setValue(empresa());
            db::Param& t = q.paramByName("SEQUENCIAL_TRANSPORTADORA");
            t.setDataType(db::DataType::Float);
            t.setValue(r.fieldByName("SEQUENCIAL_TRANSPORTADORA").value());
        });
    // Nothing chosen clears the order.
    r.fieldByName("ID_CTE_PEDIDO").setValue(v);
}

void TF_Romaneio_Detalhe::b_setor_entregaClick(forms::Component*) {
    foca(edt_SetorEntrega);
    const db::Value v = pesquisaGlobal(
        "SELECT /*PRG # 4233*/ S.DESCRICAO \"Descrição\", S.CODIGO_SETOR_ENTREGA \"Código\" "
        "FROM ORVEX_VEN.SETOR_ENTREGA S WHERE S.DESCRICAO LIKE :WordSearch ORDER BY 1",
        2);
    if (db::isNull(v)) return;
    romaneio().fieldByName("CODIGO_SETOR_ENTREGA").setValue(v);
    edt_SetorEntregaExit(edt_SetorEntrega);
}

void TF_Romaneio_Detalhe::B_ArmazemClick(forms::Component*) {
    foca(DBELocalExpedicao);
    const db::Value v = pesquisaGlobal5(
        "SELECT /*PRG # 4233*/ A.NOME \"Nome\", A.ID_ARMAZEM_EXPORTACAO \"Código\" "
        "FROM ORVEX_VEN.ARMAZEM_EXPORTACAO A ORDER BY 1",
        2, 1);
    if (db::isNull(v)) return;
    romaneio().fieldByName("ID_ARMAZEM_EXPORTACAO").setValue(v);
    DBELocalExpedicaoExit(DBELocalExpedicao);
}

// ---- other handlers

void TF_Romaneio_Detalhe::cxDBRGLocalExpedicaoClick(forms::Component*) {
    db::Query& r = romaneio();
    // Hidden first, so that only item 2 brings the grid back.
    grdCargaEXPEDIR->setVisible(false);
    const int item = cxDBRGLocalExpedicao->itemIndex();
    if (item == 1 || item == 2) {
        DBELocalExpedicao->setEnabled(true);
        DBELocalExpedicao->setColor(clWindow);
        B_Armazem->setEnabled(true);
        B_SalvarArquivo->setEnabled(true);
        B_EnviarArquivo->setEnabled(true);
        if (item == 2) grdCargaEXPEDIR->setVisible(true);
        return;
    }
    // Any other item, or none, means no export warehouse. The row is changed only while it is
    // edited in the visible form; otherwise just the controls follow, so moving through rows does
    // not alter data.
    if (r.editing() && visible()) {
        db::Field& local = r.fieldByName("LOCAL_EXPEDICAO");
        if (local.asString() != "L") local.setAsString("L");
        r.fieldByName("ID_ARMAZEM_EXPORTACAO").clear();
        r.fieldByName("NOME_ARMAZEM").clear();
    }
    DBELocalExpedicao->setEnabled(false);
    DBELocalExpedicao->setColor(clMenu);
    B_Armazem->setEnabled(false);
    B_SalvarArquivo->setEnabled(false);
    B_EnviarArquivo->setEnabled(false);
}

void TF_Romaneio_Detalhe::DBCheckBox1Click(forms::Component*) {
    // The export controls follow DBCheckBox1, whereas the flag passed to the list form comes from
    // DBCheckBox2. Both are read on each call, whichever box was clicked.
    const bool exportacao = DBCheckBox1->checked();
    Label4->setEnabled(exportacao);
    DBDateEdit3->setEnabled(exportacao);
    Edt_HoraSaidaSimples->setEnabled(exportacao);
    DBEdit3->setEnabled(exportacao);
    DBEdit3->setColor(exportacao ? clWindow : clBtnFace);
    // The boxes follow the list's rows while the form is closed; only the form's own use counts.
    if (TF_Romaneio* l = lista(); l && visible()) l->LiberadoNew = DBCheckBox2->checked() ? 1 : 0;
}

void TF_Romaneio_Detalhe::DBDateEdit1PropertiesCloseUp(forms::Component*) {
    db::Query& r = romaneio();
    // An emptied date leaves DATA alone, since there is no day to combine with the time.
    if (!r.editing() || DBDateEdit1->empty()) return;
    const QTime agora = QTime::currentTime();
    const double fracao = agora.msecsSinceStartOfDay() / 86400000.0;
    // A date-time is a count of days with the time as its fraction. floor drops any time the edit
    // carries and the current time is added: day 45000 picked at noon gives 43200000 / 86400000 =
    // 0.5, hence 45000.5.
    r.fieldByName("DATA").setAsDateTime(db::DateTime{std::floor(DBDateEdit1->date().days) + fracao});
}

namespace {

// "00:00" clears the time; anything but a time of day is refused.
void validaHorario(db::Query& r, forms::DBEdit* edit, const char* campo, const char* rotulo) {
    // Outside editing nothing is checked, so an odd value on a row being browsed cannot hold the
    // focus.
    if (!r.editing()) return;
    const std::string texto = db::trimmed(edit->text());
    if (texto.empty()) return;
    if (!horarioValido(texto))
        recusa(std::string("Horário inválido em \"") + rotulo + "\": informe horas e minutos (HH:MM).",
               forms::MsgKind::warning, edit);
    // "00:00" has passed the check as a real time and is then stored as null, so a departure at
    // exactly midnight cannot be recorded.
    if (texto == "00:00") r.fieldByName(campo).clear();
}

}  // namespace

void TF_Romaneio_Detalhe::Edt_HoraSaidaPropertiesValidate(forms::Component*) {
    validaHorario(romaneio(), Edt_HoraSaida, "HORARIO_SAIDA", "Data Saída");
}

void TF_Romaneio_Detalhe::Edt_HoraSaidaSimplesPropertiesValidate(forms::Component*) {
    // The label appears quoted in the refusal, which tells the user which of the two time edits is
    // meant.
    validaHorario(romaneio(), Edt_HoraSaidaSimples, "HORARIO_SAIDA_REMESSA", "Data Saída (Simples Remessa)");
}

void TF_Romaneio_Detalhe::lblMotivoCancelamentoClick(forms::Component*) {
    auto* motivo = forms::Form::create<TF_VisualizaMotivoCancelamentoPedido>(this);
    // The window is destroyed on leaving the handler, even if ShowMotivo throws. Without this each
    // click would leave one more window owned by the form until the form itself is destroyed.
    auto libera = core::onScopeExit([motivo] { forms::Component::destroy(motivo); });
    // The column is optional: where the load query lacks it, the window shows "Motivo: " with
    // nothing after it.
    const db::Field* f = romaneio().findField("MOTIVO_CANCELAMENTO");
    motivo->ShowMotivo("Motivo: " + (f ? f->asString() : std::string()));
}
