// The order list's registry check of an order's customer, with the
// occurrence and block rows it files, and the reservation of an order's
// invoice number in the table of set-aside numbers.
#include "dbutil/U_Global_Library.h"
#include "integrations/U_SEFAZ.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/DialogService.h"

#include <QDate>

#include <exception>

namespace {

// Binds the query to the "Data_Base" connection and gives it its text. It has to run before any
// paramByName, because the parameters the callers fill are the ones named in this SQL.
void consulta(db::Query& q, const std::string& sql) {
    q.setDatabaseName("Data_Base");
    q.sql().setText(sql);
}

// Gives 0 both when the column is absent from the dataset and when it is null, so a caller cannot
// tell either case from a stored 0. geraRegistroNumeroReservado relies on this to read an empty
// reserved number as "none".
double numeroCampo(db::Dataset& t, const char* campo) {
    db::Field* f = t.findField(campo);
    if (!f || f->isNull()) return 0;
    return f->asFloat();
}

}  // namespace

// The form is created on the first consultation and kept in F_SEFAZ, so later consultations reuse
// the same one.
TF_SEFAZ& TF_DigitacaoPedido::sefaz() {
    if (!F_SEFAZ) F_SEFAZ = forms::Form::create<TF_SEFAZ>(this);
    return *F_SEFAZ;
}

// Gives the letter that ValidaCabecalhoComercial stores in SITUACAO_SINTEGRA. The customer query
// stands outside the try, so a database error there reaches the caller, while a std::exception
// from the consultation or from either insert becomes 'N'. A result of 1 files the occurrence and
// the block, then returns 'B'.
char TF_DigitacaoPedido::ConsultaSituacaoSefazCliente(double codigoCliente, double codigoEmpresa) {
    db::Query cliente;
    consulta(cliente,
             "SELECT /*PRG# 0263*/ CGC, UF, TIPO_PESSOA FROM ORVEX_FIN.CLIENTE WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE");
    cliente.paramByName("CODIGO_CLIENTE").setAsFloat(codigoCliente);
    cliente.open();
    const std::string cgc = cliente.isEmpty() ? std::string() : cliente.fieldByName("CGC").asString();
    const std::string uf = cliente.isEmpty() ? std::string() : cliente.fieldByName("UF").asString();
    // A customer that is not found, or whose type is not 'J', gets 'H' without a consultation and
    // without any row being filed.
    if (cliente.isEmpty() || cliente.fieldByName("TIPO_PESSOA").asString() != "J") return 'H';
    try {
        TF_SEFAZ& f = sefaz();
        const int retorno = f.ConsultaCNPJ(codigoEmpresa, cgc, uf);
        const std::string xml = f.XMLCadastro.XML;
        switch (retorno) {
        case 0:
        case 2:
        // These three results share one outcome: the reply is filed, but no block row is written.
        case -1: GravaOcorrenciaConsultaSefaz(cgc, xml, codigoCliente); return 'H';
        case 1:
            GravaOcorrenciaConsultaSefaz(cgc, xml, codigoCliente);
            GravaBloqueioClienteSefaz(codigoCliente);
            return 'B';
        default: return 'N';
        }
    } catch (const std::exception&) {
        // an unconsulted customer saves as "not consulted"
        return 'N';
    }
}

void TF_DigitacaoPedido::GravaOcorrenciaConsultaSefaz(const std::string& CNPJ, const std::string& XML,
                                                      double codigoCliente) {
    db::Query q;
    consulta(q,
             "INSERT /*PRG# 0263*/ INTO ORVEX_FIN.OCORRENCIA_CLIENTE (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE,"
             " DATA, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, DATA_CRIACAO, USUARIO, NOME_ARQUIVO, ARQUIVO)"
             " VALUES (ORVEX_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, :CODIGO_CLIENTE, SYSDATE, 'Z', 0,"
             " 'Consulta Automática Sefaz', SYSDATE, USER, :NOME_ARQUIVO, :ARQUIVO)");
    q.paramByName("CODIGO_CLIENTE").setAsFloat(codigoCliente);
    // The name joins the CNPJ and the day, so two consultations of one customer on the same day
    // carry the same file name; the sequence number still keeps their rows apart.
    q.paramByName("NOME_ARQUIVO").setAsString(CNPJ + QDate::currentDate().toString("ddMMyyyy").toStdString() + ".xml");
    // The type is set before the value so that the XML is bound as long text and not as an
    // ordinary string.
    q.paramByName("ARQUIVO").setDataType(db::DataType::Memo);
    q.paramByName("ARQUIVO").setAsString(XML);
    q.execSQL();
}

// Files a row of TIPO 'B' dated SYSDATE. ValidaCabecalhoPartes reads the customer's latest row in
// this table, so the block filed here refuses later saves until a newer row of another type
// exists.
void TF_DigitacaoPedido::GravaBloqueioClienteSefaz(double codigoCliente) {
    db::Query q;
    consulta(q,
             "INSERT /*PRG# 0263*/ INTO ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, MOTIVO,"
             " TIPO, CODIGO_CLIENTE, USUARIO, TIPO_MOTIVO) VALUES (ORVEX_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE.NEXTVAL,"
             " SYSDATE, 'NEGATIVADO - INATIVO NA SEFAZ', 'B', :CODIGO_CLIENTE, USER, 7)");
    q.paramByName("CODIGO_CLIENTE").setAsFloat(codigoCliente);
    q.execSQL();
}

void TF_DigitacaoPedido::geraRegistroNumeroReservado() {
    db::Query& t = *MainTable;
    const double pedido = numeroCampo(t, "SEQUENCIAL_PEDIDO");
    // Drops the order's own reservation first. A changed number thus replaces the old row, and a
    // number cleared to 0 simply releases it at the return below.
    MainTableBeforeDelete();
    const double numero = numeroCampo(t, "NUMERO_RESERVADO_NOTA");
    if (numero == 0) return;
    const std::string serie = t.fieldByName("SERIE_RESERVADO_NOTA").asString();
    // Another order's number, a number inside another row's range of the
    // series, or a row held by no order.
    db::Query existe;
    // A row without a final number counts as a range of one. With a row for 100 to 120 held by no
    // order, number 110 is refused and 121 passes; the test on sequencial_pedido leaves this
    // order's own rows out.
    consulta(existe,
             "select /*PRG# 0263*/ t.motivo existe from orvex_mat.inutilizacao_nfe t where t.serie = :serie"
             " and :numero between t.numero_inicial and nvl(t.numero_final, t.numero_inicial)"
             " and (t.sequencial_pedido is null or t.sequencial_pedido <> :sequencial_pedido)");
    existe.paramByName("serie").setAsString(serie);
    existe.paramByName("numero").setAsFloat(numero);
    existe.paramByName("sequencial_pedido").setAsFloat(pedido);
    existe.open();
    if (!existe.isEmpty()) {
        forms::messageDlg("Numeração de Nota Fiscal Reservada não permitida! " +
                              existe.fieldByName("EXISTE").asString() + "! Verifique!",
                          forms::MsgKind::warning, {forms::MsgButton::ok});
        // Abandons the post that called this method, so the insert below is not reached.
        throw db::Abort();
    }
    db::Query q;
    consulta(q,
             "insert /*PRG# 0263*/ into orvex_mat.inutilizacao_nfe (id_inutilizacao_nfe, serie, numero_inicial,"
             " numero_final, motivo, usuario_criacao, data_criacao, codigo_empresa, sequencial_pedido)"
             " values (:id_inutilizacao_nfe, :serie, :numero, :numero, :motivo, USER, SYSDATE, :codigo_empresa,"
             " :sequencial_pedido)");
    q.paramByName("id_inutilizacao_nfe").setAsFloat(RetornaProximoValorSequencia("orvex_mat.sq_inutilizacao_nfe"));
    q.paramByName("serie").setAsString(serie);
    // One value fills both numero_inicial and numero_final, so the reservation covers exactly one
    // number.
    q.paramByName("numero").setAsFloat(numero);
    q.paramByName("motivo").setAsString("Numeração Reservada para o Pedido " + db::toText(pedido));
    q.paramByName("codigo_empresa").setAsFloat(numeroCampo(t, "CODIGO_EMPRESA"));
    q.paramByName("sequencial_pedido").setAsFloat(pedido);
    q.execSQL();
}

void TF_DigitacaoPedido::MainTableBeforeDelete() {
    db::Query q;
    consulta(q, "delete /*PRG# 0263*/ from orvex_mat.inutilizacao_nfe where sequencial_pedido = :sequencial_pedido");
    q.paramByName("sequencial_pedido").setAsFloat(numeroCampo(*MainTable, "SEQUENCIAL_PEDIDO"));
    q.execSQL();
}
