// Loads of re-invoiced orders: finding or inserting the report's load,
// relating the order to report and load, and undoing a failed re-invoicing.
#include "loads/U_RomaneioRefaturamento.h"

#include "dbutil/U_Global_Library.h"
#include "orders/JanelaBoletimOcorrencia.h"
#include "platform/db/Convert.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"

#include <QString>

#include <exception>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace loads {
namespace {

// The caller reads the first row alone, so the ORDER BY on the relation's id decides which load is
// reused. Both conditions are NOT EXISTS tests, so a relation row whose order is no longer in
// PEDIDO still qualifies. The "> 0" filter keeps the result apart from the 0 that
// RetornaRomaneioRefaturamento gives for "none".
const char* const kRomaneioAberto =
    "SELECT /*PRG# 8339*/ R.SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO R"
    " WHERE R.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV AND R.SEQUENCIAL_ROMANEIO > 0"
    " AND NOT EXISTS (SELECT 1 FROM ORVEX_VEN.PEDIDO P"
    " WHERE P.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO AND P.SITUACAO = 'F')"
    " AND NOT EXISTS (SELECT 1 FROM ORVEX_MAT.NOTA_SAIDA N"
    " WHERE N.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO AND N.SITUACAO = 'C')"
    " ORDER BY R.ID_BOLETIM_PEDIDO_REFATURADO";

// LIBERADO and EXPEDIDO are the literal 1, so the row is released and shipped as soon as it
// exists. DATA is the database server's day with the time cut off. The statement has no COMMIT of
// its own, unlike kRelaciona, kDesfazPedido and kExcluiRomaneio.
const char* const kInsereRomaneio =
    "Insert Into /*PRG# 8339*/ ORVEX_VEN.Romaneio (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA,"
    " SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO, PLACA_VEICULO, NUMERO_LACRE, SEQUENCIAL_TRANSPORTADORA, LIBERADO,"
    " UF_PLACA, PLACA_CARRETA, placa_carreta2, CODIGO_VEICULO, EXPEDIDO)"
    " Values (:SEQUENCIAL_ROMANEIO, :CODIGO_EMPRESA, TRUNC(SYSDATE), :DATA_SAIDA, :SEQUENCIAL_REGIAO_VENDA,"
    " :USUARIO_VISTO, :PLACA_VEICULO, :NUMERO_LACRE, :SEQUENCIAL_TRANSPORTADORA, 1, :UF_PLACA, :PLACA_CARRETA,"
    " :PLACA_CARRETA2, :CODIGO_VEICULO, 1)";

// Both updates travel in one PL/SQL block, so an error in the second also undoes the first. The
// block does not commit.
const char* const kPedidoNoRomaneio =
    "BEGIN\n"
    "  UPDATE /*PRG# 8339*/ ORVEX_VEN.PEDIDO SET FECHADO = 1 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;\n"
    "  UPDATE /*PRG# 8339*/ ORVEX_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 0, SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
    "   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;\n"
    "END;";

// The SELECT from DUAL yields one row, or none when the same report, load and order are already
// related, so a repeated call inserts nothing and still commits. The COMMIT also makes permanent
// whatever else the same session had pending.
const char* const kRelaciona =
    "BEGIN\n"
    "  INSERT /*PRG# 8339*/ INTO ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, "
    "ID_BOLETIM_OCORRENCIA_DEV,\n"
    "         SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO)\n"
    "  SELECT ORVEX_VEN.SQ_BOLETIM_PEDIDO_REFATURADO.NEXTVAL, :ID_BOLETIM_OCORRENCIA_DEV, :SEQUENCIAL_ROMANEIO,\n"
    "         :SEQUENCIAL_PEDIDO FROM DUAL\n"
    "   WHERE NOT EXISTS (SELECT 1 FROM ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO\n"
    "                      WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV\n"
    "                        AND SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
    "                        AND SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO);\n"
    "  COMMIT;\n"
    "END;";

// The report's pending state is the first statement only while the report
// window's switch is hidden.
const char* const kPendenteBoletim =
    "  UPDATE /*PRG# 8321*/ ORVEX_VEN.BOLETIM_OCORRENCIA_DEV SET PENDENTE_REFATURAMENTO = 0\n"
    "   WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV;\n";
// This text ends a block but does not begin one: DesfazRefaturamento puts "BEGIN" in front, with
// kPendenteBoletim between them when needed. The items are set to zero before they are deleted,
// and they are deleted before their order. The single COMMIT at the end covers all the statements.
const char* const kDesfazPedido =
    "  DELETE /*PRG# 8321*/ FROM ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;\n"
    "  UPDATE /*PRG# 8321*/ ORVEX_VEN.ITEM_PEDIDO SET EXPEDIDO = 0, QUANTIDADE_EXPEDIDO = 0, QUANTIDADE_PESO = 0\n"
    "   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;\n"
    "  DELETE /*PRG# 8321*/ FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;\n"
    "  DELETE /*PRG# 8321*/ FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;\n"
    "  COMMIT;\n"
    "END;";

// Nulls count as 0 in the description: REFATURAMENTO 1 with a null PENDENTE_REFATURAMENTO gives
// 'SIM', while a null REFATURAMENTO gives 'NÃO'. The pending column itself is returned as stored,
// null included.
const char* const kSituacaoBoletim =
    "SELECT /*PRG# 8339*/ PENDENTE_REFATURAMENTO,"
    " CASE WHEN NVL(REFATURAMENTO, 0) = 1 AND NVL(PENDENTE_REFATURAMENTO, 0) = 0 THEN 'SIM' ELSE 'NÃO' END"
    " DESC_RAFATURAMENTO FROM ORVEX_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = "
    ":ID_BOLETIM_OCORRENCIA_DEV";

// The load of a failed generation, with the relation made to it.
const char* const kExcluiRomaneio =
    "BEGIN\n"
    "  DELETE /*PRG# 8339*/ FROM ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO WHERE SEQUENCIAL_ROMANEIO = "
    ":SEQUENCIAL_ROMANEIO;\n"
    "  DELETE /*PRG# 8339*/ FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO;\n"
    "  COMMIT;\n"
    "END;";

struct Parametro {
    const char* nome;
    db::Value valor;
    // Ids and codes rely on this default; text and date parameters have to name their type in the
    // list.
    db::DataType tipo = db::DataType::Float;
};

// The text is set before the parameters are looked up by name in it. Each parameter gets its type
// explicitly, so one with a null value is typed too.
void prepara(db::Query& q, const std::string& sql, std::initializer_list<Parametro> parametros) {
    q.setDatabaseName("Data_Base");
    q.sql().setText(sql);
    for (const Parametro& p : parametros) {
        db::Param& param = q.paramByName(p.nome);
        param.setDataType(p.tipo);
        param.setValue(p.valor);
    }
}

// For statements without a result set. Errors pass through unchanged; the callers that need a
// message for the user wrap them with relanca.
void executa(const std::string& sql, std::initializer_list<Parametro> parametros) {
    db::Query q;
    prepara(q, sql, parametros);
    q.execSQL();
}

// A field of a record handed by the report window; null when the record or
// the field is missing.
db::Value campo(db::Dataset* registro, const char* nome) {
    // The order of the tests matters: the pointer is checked before it is used, and the record
    // must be open before it is asked whether it is empty.
    if (!registro || !registro->active() || registro->isEmpty()) return {};
    db::Field* f = registro->findField(nome);
    return f ? f->value() : db::Value{};
}

// A null plate is returned before any conversion to text, so it reaches the insert as null and not
// as an empty plate.
db::Value placa(db::Dataset* transporte, const char* nome) {
    const db::Value v = campo(transporte, nome);
    if (db::isNull(v)) return v;
    return db::Value(FormataPlacaRefaturamento(db::toText(v)));
}

// Puts the user's message before the cause, separated by a carriage return. The new exception is
// always a std::runtime_error, so the original type is lost to callers.
[[noreturn]] void relanca(const char* texto, const std::exception& e) {
    throw std::runtime_error(std::string(texto) + "\r" + e.what());
}

// The number is drawn from the sequence before the insert, so it can be returned without reading
// the row back. The order record is required; the transport record is not, because campo and placa
// turn a missing one into nulls.
double insereRomaneio() {
    orders::JanelaBoletimOcorrencia& janela = orders::boletimOcorrencia();
    db::Dataset* pedido = janela.pedido();
    if (!pedido) throw std::runtime_error("O pedido não foi entregue à janela do Boletim de Ocorrência.");
    db::Dataset* transporte = janela.dadosTransporte();
    const double romaneio = RetornaProximoValorSequencia("Orvex_Ven.SQ_Romaneio");
    // The departure date is the order's issue date, while the load date comes from the server's
    // clock inside the statement.
    executa(kInsereRomaneio, {{"SEQUENCIAL_ROMANEIO", romaneio},
                              {"CODIGO_EMPRESA", campo(pedido, "Codigo_Empresa")},
                              {"DATA_SAIDA", campo(pedido, "Data_Emissao"), db::DataType::DateTime},
                              {"SEQUENCIAL_REGIAO_VENDA", campo(pedido, "Sequencial_regiao_venda")},
                              {"USUARIO_VISTO", RetornaUsuario(), db::DataType::String},
                              {"PLACA_VEICULO", placa(transporte, "placa_veiculo"), db::DataType::String},
                              {"NUMERO_LACRE", campo(transporte, "numero_lacre"), db::DataType::String},
                              {"SEQUENCIAL_TRANSPORTADORA", campo(transporte, "sequencial_transportadora")},
                              {"UF_PLACA", campo(transporte, "uf_placa"), db::DataType::String},
                              {"PLACA_CARRETA", placa(transporte, "placa_carreta"), db::DataType::String},
                              {"PLACA_CARRETA2", placa(transporte, "placa_carreta2"), db::DataType::String},
                              {"CODIGO_VEICULO", campo(transporte, "codigo_veiculo")}});
    return romaneio;
}

}  // namespace

std::string FormataPlacaRefaturamento(const std::string& placa) {
    const QString aparada = QString::fromStdString(placa).trimmed();
    // The length is that of the trimmed text, but a plate that does not match is returned
    // untrimmed. "ABC 1234" has 8 characters, so formatting a plate twice changes nothing more.
    if (aparada.size() != 7 || aparada.contains(u'-')) return placa;
    return (aparada.left(3) + u' ' + aparada.right(4)).toStdString();
}

double RetornaRomaneioRefaturamento(double boletim) {
    db::Query q;
    prepara(q, kRomaneioAberto, {{"ID_BOLETIM_OCORRENCIA_DEV", boletim}});
    q.open();
    if (q.isEmpty()) return 0;
    return q.fieldByName("SEQUENCIAL_ROMANEIO").asFloat();
}

void GeraRomaneioRefaturamento(double pedido, double boletim) {
    double romaneio = RetornaRomaneioRefaturamento(boletim);
    // Stays 0 when an open load is reused, so the clean-up below can only delete a load made by
    // this call. With load 512 found, romaneio is 512 and inserido 0; with none found and 513
    // inserted, both are 513.
    double inserido = 0;
    if (romaneio == 0) {
        try {
            romaneio = inserido = insereRomaneio();
        } catch (const std::exception& e) {
            relanca("Problemas ao Gerar o Romaneio! ", e);
        }
    }
    if (romaneio <= 0) return;
    try {
        // The relation is committed here, before the order is updated. That is why a later failure
        // is undone with deletes in kExcluiRomaneio and not with a rollback.
        RelacionaPedidoBoletim(romaneio, pedido, boletim);
        try {
            executa(kPedidoNoRomaneio, {{"SEQUENCIAL_PEDIDO", pedido}, {"SEQUENCIAL_ROMANEIO", romaneio}});
        } catch (const std::exception& e) {
            relanca("Problemas ao Relacionar o Pedido com o Romaneio! ", e);
        }
    } catch (...) {
        // The load inserted here would be left released and shipped with no order.
        if (inserido > 0) {
            try {
                executa(kExcluiRomaneio, {{"SEQUENCIAL_ROMANEIO", inserido}});
            } catch (const std::exception&) {
                // the step's own failure is the one reported
            }
        }
        // The inner handler has ended by now, so this rethrows the outer exception, with the
        // message relanca gave it.
        throw;
    }
}

void RelacionaPedidoBoletim(double romaneio, double pedido, double boletim) {
    try {
        executa(
            kRelaciona,
            {{"ID_BOLETIM_OCORRENCIA_DEV", boletim}, {"SEQUENCIAL_ROMANEIO", romaneio}, {"SEQUENCIAL_PEDIDO", pedido}});
    } catch (const std::exception& e) {
        relanca("Problemas ao Relacionar o Pedido Refaturado ao Boletim de Ocorrência! ", e);
    }
}

void DesfazRefaturamento(double pedido) {
    orders::JanelaBoletimOcorrencia& janela = orders::boletimOcorrencia();
    // The two calls pass different parameter lists because the report's id occurs only in
    // kPendenteBoletim; the shorter block has no such name to bind.
    if (janela.chaveVisivel()) {
        executa(std::string("BEGIN\n") + kDesfazPedido, {{"SEQUENCIAL_PEDIDO", pedido}});
    } else {
        executa(std::string("BEGIN\n") + kPendenteBoletim + kDesfazPedido,
                {{"ID_BOLETIM_OCORRENCIA_DEV", campo(&janela.registroBoletim(), "ID_BOLETIM_OCORRENCIA_DEV")},
                 {"SEQUENCIAL_PEDIDO", pedido}});
    }
    // Reached only after the block has committed, so the window's record gets the stored state. An
    // error in the block leaves that record as it was.
    AtualizaSituacaoRefaturamento();
}

void AtualizaSituacaoRefaturamento() {
    db::Dataset& registro = orders::boletimOcorrencia().registroBoletim();
    db::Query q;
    prepara(q, kSituacaoBoletim, {{"ID_BOLETIM_OCORRENCIA_DEV", campo(&registro, "ID_BOLETIM_OCORRENCIA_DEV")}});
    q.open();
    // A record without a report id binds null, which matches no row, and so it is left unchanged.
    if (q.isEmpty() || !registro.editing()) return;
    registro.fieldByName("PENDENTE_REFATURAMENTO").setValue(q.fieldByName("PENDENTE_REFATURAMENTO").value());
    registro.fieldByName("DESC_RAFATURAMENTO").setValue(q.fieldByName("DESC_RAFATURAMENTO").value());
}

}  // namespace loads
