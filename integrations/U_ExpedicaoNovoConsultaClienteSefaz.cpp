/*
 * Consults the customers of a load at the taxpayer registry and draws the outcome as a text table.
 * gerenciaConsultaClienteSefaz stores the load number and opens the window only when some order
 * needs the check; FormShow then clears the last result and the first FormActivate runs
 * ConsultaClientesRomaneio. That method walks the orders, writes the outcome to the database and
 * fills bloqueado, sMsg and qtdeNaoConsultado, which are complete when the modal call returns.
 * validarPedidosSemConsulta is a separate step that asks for a password before unconsulted orders
 * are released.
 */
#include "integrations/U_ExpedicaoNovoConsultaClienteSefaz.h"

#include "dbutil/U_Global_Library.h"
#include "integrations/U_ExpedicaoLogin.h"
#include "integrations/U_SEFAZ.h"
#include "platform/db/Convert.h"
#include "platform/db/Query.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/forms/ProgressBar.h"
#include "platform/forms/RichEdit.h"

#include <QFontDatabase>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

void prepare(db::Query& query, std::initializer_list<std::string> lines) {
    query.setDatabaseName("Data_Base");
    for (const std::string& line : lines) query.sql().add(line);
}

// The column widths are 8, 31, 17 and 12 characters; the texts appended to a row in
// ConsultaClientesRomaneio are padded to them, so a new status text needs the same length.
const char* const kFrame = "+--------+-------------------------------+-----------------+------------+";
const char* const kConsultaAutomatica = "Consulta Automática Sefaz";
const char* const kSemConexao =
    "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com conexão na Internet.";

// Right-aligns a number in 8 places, dropping any fraction: 1234 becomes four blanks and "1234". A
// longer number is not cut and pushes the rest of its row to the right.
std::string inteiro8(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%8lld", static_cast<long long>(value));
    return buffer;
}

// Goes through an integer because std::to_string on a double would add six decimals: 15 would read
// "15.000000".
std::string codigo(double value) { return std::to_string(static_cast<long long>(value)); }

// The session user holds the right to release orders that were not consulted.
bool liberaSemConsulta(const std::string& usuario) {
    db::Query query;
    prepare(query, {" SELECT f.libera_pedido_sem_sintegra, f.username ", " FROM orvex_rh.funcionario f ",
                    " WHERE f.username = :username "});
    query.paramByName("username").setAsString(db::trimmed(usuario));
    query.open();
    // No row, a null right and a right other than 1 all mean no.
    return !query.isEmpty() && !query.fieldByName("libera_pedido_sem_sintegra").isNull() &&
           query.fieldByName("libera_pedido_sem_sintegra").asFloat() == 1;
}

}  // namespace

TF_ExpedicaoNovoConsultaClienteSefaz::TF_ExpedicaoNovoConsultaClienteSefaz(forms::Component* owner, std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    setCaption("Consulta Cliente Sefaz");
    setBorderStyle(forms::BorderStyle::single);
    setBounds(0, 0, 620, 460);

    pnlTopo = new forms::Panel(this, this, "pnlTopo");
    pnlTopo->setAlign(forms::Align::top);
    pnlTopo->setBounds(0, 0, 620, 52);
    lblConsultandoRomaneio = new forms::Label(this, pnlTopo, "lblConsultandoRomaneio", "Consultando Romaneio...");
    lblConsultandoRomaneio->setBounds(8, 6, 600, 16);
    barraProgressoConsulta = new forms::ProgressBar(this, pnlTopo, "barraProgressoConsulta");
    barraProgressoConsulta->setBounds(8, 26, 600, 18);
    redtResultado = new forms::RichEdit(this, this, "redtResultado");
    redtResultado->setAlign(forms::Align::client);
    redtResultado->setReadOnly(true);
    // The table is drawn with characters: its columns line up in a fixed-pitch font.
    redtResultado->widget()->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    onCreate = [this](forms::Component* sender) { FormCreate(sender); };
    onShow = [this](forms::Component* sender) { FormShow(sender); };
    onActivate = [this](forms::Component* sender) { FormActivate(sender); };
    onDestroy = [this](forms::Component* sender) { FormDestroy(sender); };
}

// FormDestroy sets the pointer to null after its own delete, so this one does nothing when that
// handler has run and frees the form when it has not.
TF_ExpedicaoNovoConsultaClienteSefaz::~TF_ExpedicaoNovoConsultaClienteSefaz() { delete F_SEFAZ; }

void TF_ExpedicaoNovoConsultaClienteSefaz::FormCreate(forms::Component* sender) {
    TF_Single_Form5::FormCreate(sender);
    // The consultation form is made once and reused for each order; ConsultaClientesRomaneio
    // relies on it without a test.
    if (!F_SEFAZ) F_SEFAZ = forms::Form::create<TF_SEFAZ>(this);
}

void TF_ExpedicaoNovoConsultaClienteSefaz::FormShow(forms::Component* sender) {
    TF_Single_Form5::FormShow(sender);
    // Re-arms the check for this showing; it has to happen before FormActivate looks at the flag.
    consultou_ = false;
    LimpaResultado();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::FormActivate(forms::Component*) {
    // Once per showing: coming back from another window does not ask again.
    if (consultou_) return;
    // Set before the check starts, since an activation that arrives while it runs would otherwise
    // start it again.
    consultou_ = true;
    executaConsultaSefaz();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::FormDestroy(forms::Component* sender) {
    TF_Single_Form5::FormDestroy(sender);
    delete F_SEFAZ;
    F_SEFAZ = nullptr;
}

void TF_ExpedicaoNovoConsultaClienteSefaz::LimpaResultado() {
    barraProgressoConsulta->setPosition(0);
    lblConsultandoRomaneio->setCaption("");
    redtResultado->clear();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::EscreveLinhaResultado(const std::string& texto, unsigned cor, bool negrito) {
    redtResultado->addLine(texto, cor, negrito);
}

// Sums the category flags of the load's orders, with a missing flag counting as 1: flags 1, null
// and 0 give 2, so the window opens. A SUM over no orders still returns one row, holding null,
// which is why isNull is tested besides isEmpty.
bool TF_ExpedicaoNovoConsultaClienteSefaz::PossuiPedidosConsultar(double romaneio) {
    db::Query query;
    prepare(query, {"SELECT SUM(NVL(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 1)) QTDE",
                    "FROM ORVEX_VEN.PEDIDO PD, ORVEX_VEN.CATEGORIA_PEDIDO CP",
                    "WHERE PD.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO",
                    "AND PD.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"});
    query.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(romaneio);
    query.open();
    return !query.isEmpty() && !query.fieldByName("QTDE").isNull() && query.fieldByName("QTDE").asFloat() > 0;
}

void TF_ExpedicaoNovoConsultaClienteSefaz::gerenciaConsultaClienteSefaz(double romaneio) {
    romaneioConsulta = romaneio;
    if (PossuiPedidosConsultar(romaneio)) {
        // Blocks until the window closes; the check runs inside this call through FormShow and
        // FormActivate.
        showModal();
        return;
    }
    // Without a check the load counts as neither blocked nor unconsulted. sMsg has a meaning only
    // together with bloqueado = true.
    bloqueado = false;
    qtdeNaoConsultado = 0;
}

void TF_ExpedicaoNovoConsultaClienteSefaz::executaConsultaSefaz() { ConsultaClientesRomaneio(romaneioConsulta); }

// Takes the type of the customer's latest block entry. Several entries can share the latest date,
// so the highest ID_HISTORICO_BLOQUEIO comes first and its row is the one read. A customer with no
// history gives "N".
std::string TF_ExpedicaoNovoConsultaClienteSefaz::RetornaTipoBloqueioCliente(double cliente) {
    db::Query query;
    prepare(query,
            {"SELECT H.TIPO FROM ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE H", "WHERE H.CODIGO_CLIENTE = :CODIGO_CLIENTE",
             "AND H.DATA = (SELECT MAX(H2.DATA) FROM ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE H2",
             "              WHERE H2.CODIGO_CLIENTE = H.CODIGO_CLIENTE)", "ORDER BY H.ID_HISTORICO_BLOQUEIO DESC"});
    query.paramByName("CODIGO_CLIENTE").setAsFloat(cliente);
    query.open();
    return query.isEmpty() ? std::string("N") : query.fieldByName("TIPO").asString();
}

// Adds an entry to the customer's occurrences, with the registry's XML as an attached file when
// there is one. The file name is built in SQL from the tax number, the server's day as DDMMYYYY
// and ".xml".
void TF_ExpedicaoNovoConsultaClienteSefaz::RegistraOcorrencia(double cliente, const std::string& cgc,
                                                              const std::string& historico, const std::string& xml) {
    const double sequencial = RetornaProximoValorSequencia("ORVEX_FIN.SQ_OCORRENCIA_CLIENTE");
    db::Query query;
    prepare(query, {"INSERT INTO ORVEX_FIN.OCORRENCIA_CLIENTE (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA,",
                    "  TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, DATA_CRIACAO, USUARIO, NOME_ARQUIVO, ARQUIVO)",
                    "VALUES (:SEQUENCIAL, :CODIGO_CLIENTE, SYSDATE, 'Z', 0, :HISTORICO, SYSDATE, USER,",
                    "  DECODE(:TEM_ARQUIVO, 1, :CGC || TO_CHAR(SYSDATE, 'DDMMYYYY') || '.xml', NULL), :ARQUIVO)"});
    query.paramByName("SEQUENCIAL").setAsFloat(sequencial);
    query.paramByName("CODIGO_CLIENTE").setAsFloat(cliente);
    query.paramByName("HISTORICO").setAsString(historico);
    query.paramByName("TEM_ARQUIVO").setAsInteger(xml.empty() ? 0 : 1);
    query.paramByName("CGC").setAsString(cgc);
    query.paramByName("ARQUIVO").setAsMemo(xml);
    // Without XML the content is cleared as well, to match the NULL file name that TEM_ARQUIVO = 0
    // yields in the DECODE.
    if (xml.empty()) query.paramByName("ARQUIVO").clear();
    query.execSQL();
}

// Writes the type "B" that RetornaTipoBloqueioCliente looks for. A second order of the same
// customer in this load is therefore reported as blocked without another consultation, as is a
// later load until a newer entry changes the type.
void TF_ExpedicaoNovoConsultaClienteSefaz::RegistraBloqueio(double cliente) {
    const double id = RetornaProximoValorSequencia("ORVEX_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE");
    db::Query query;
    prepare(query, {"INSERT INTO ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, MOTIVO, TIPO,",
                    "  CODIGO_CLIENTE, USUARIO, TIPO_MOTIVO)",
                    "VALUES (:ID, SYSDATE, 'NEGATIVADO - INATIVO NA SEFAZ', 'B', :CODIGO_CLIENTE, USER, 7)"});
    query.paramByName("ID").setAsFloat(id);
    query.paramByName("CODIGO_CLIENTE").setAsFloat(cliente);
    query.execSQL();
}

// Stores one letter on the order. ConsultaClientesRomaneio passes "H" for cleared, "B" for blocked
// by this consultation and "N" for not consulted.
void TF_ExpedicaoNovoConsultaClienteSefaz::AtualizaPedido(double pedido, const char* situacao) {
    db::Query query;
    prepare(query, {"UPDATE ORVEX_VEN.PEDIDO SET SITUACAO_SEFAZ_EXPEDICAO = :SITUACAO",
                    "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"});
    query.paramByName("SITUACAO").setAsString(situacao);
    query.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
    query.execSQL();
}

// Runs the whole check for one load. The three result members are reset first, so they describe
// this run alone, and every order then ends in one table row, or in the error line when its step
// fails.
void TF_ExpedicaoNovoConsultaClienteSefaz::ConsultaClientesRomaneio(double romaneio) {
    bloqueado = false;
    qtdeNaoConsultado = 0;
    sMsg.clear();
    // Marks the load as blocked and adds the customer code to sMsg, separated by a carriage
    // return: customers 15 and 27 give "15\r27". The code is added per order, so a customer with
    // two orders is listed twice.
    const auto bloqueia = [this](double cliente) {
        bloqueado = true;
        sMsg += (sMsg.empty() ? "" : "\r") + codigo(cliente);
    };

    // TOTAL repeats the row count on every row, which saves a second query for the progress bar.
    // In a load with LOCAL_EXPEDICAO 'M' just the orders marked 'L' are taken; in other loads the
    // order's own mark plays no part. A missing name becomes a blank before padding, because RPAD
    // of null would stay null and break the table.
    db::Query pedidos;
    prepare(pedidos,
            {"SELECT /*PRG #9001*/ PD.SEQUENCIAL_PEDIDO,", "       PD.CODIGO_EMPRESA,", "       CL.CODIGO_CLIENTE,",
             "       CL.CGC,", "       CL.UF,",
             "       SUBSTR(RPAD(nvl(CL.NOME_FANTAZIA, ' '), 22, ' '), 1, 22) NOME_FANTASIA,", "       CL.TIPO_PESSOA,",
             "       COUNT(1) OVER() TOTAL",
             "  FROM ORVEX_FIN.CLIENTE CL, ORVEX_VEN.PEDIDO PD, ORVEX_VEN.CATEGORIA_PEDIDO CP, ORVEX_VEN.ROMANEIO R",
             " WHERE PD.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO",
             "   AND PD.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO", "   AND PD.CODIGO_CLIENTE = CL.CODIGO_CLIENTE",
             "   AND NVL(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 1) = 1",
             "   AND (  ( (R.LOCAL_EXPEDICAO = 'M')  and (PD.LOCAL_EXPEDICAO = 'L') ) OR",
             "          (R.LOCAL_EXPEDICAO <> 'M')  )", "   AND PD.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
             " ORDER BY PD.SEQUENCIAL_PEDIDO"});
    pedidos.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(romaneio);
    pedidos.open();
    // Possible even after PossuiPedidosConsultar said yes, because that query does not filter on
    // LOCAL_EXPEDICAO.
    if (pedidos.isEmpty()) {
        EscreveLinhaResultado("NÃO EXISTEM PEDIDOS PARA CONSULTAR", forms::colors::black);
        return;
    }
    barraProgressoConsulta->setMax(static_cast<int>(pedidos.fieldByName("TOTAL").asFloat()));
    lblConsultandoRomaneio->setCaption("Consultando o Romaneio... " + codigo(romaneio));
    EscreveLinhaResultado(kFrame, forms::colors::black);
    EscreveLinhaResultado("| PEDIDO | CLIENTE                       | SITUAÇÃO SEFAZ  |  BLOQUEADO |",
                          forms::colors::black);
    EscreveLinhaResultado(kFrame, forms::colors::black);

    for (; !pedidos.eof(); pedidos.next()) {
        barraProgressoConsulta->stepIt();
        const double pedido = pedidos.fieldByName("SEQUENCIAL_PEDIDO").asFloat();
        const double cliente = pedidos.fieldByName("CODIGO_CLIENTE").asFloat();
        const std::string cgc = pedidos.fieldByName("CGC").asString();
        // The shared left part of the row: 8 places of customer code, a hyphen and 22 of name fill
        // the 31 of the CLIENTE column.
        const std::string linha = "|" + inteiro8(pedido) + "|" + inteiro8(cliente) + "-" +
                                  pedidos.fieldByName("NOME_FANTASIA").asString() + "|";
        try {
            // An existing block is looked up before anything else, so a blocked customer is
            // neither consulted nor given a new occurrence, and the order's stored situation is
            // left alone.
            if (RetornaTipoBloqueioCliente(cliente) == "B") {
                EscreveLinhaResultado(linha + " NAO CONSULTADO  |     SIM    |", forms::colors::red);
                bloqueia(cliente);
                continue;
            }
            // Customers whose type is not "J" are cleared without asking the registry and leave no
            // occurrence.
            if (pedidos.fieldByName("TIPO_PESSOA").asString() != "J") {
                AtualizaPedido(pedido, "H");
                EscreveLinhaResultado(linha + " HABILITADO      |     NÃO    |", forms::colors::green);
                continue;
            }
            const int resultado = F_SEFAZ->ConsultaCNPJ(pedidos.fieldByName("CODIGO_EMPRESA").asFloat(), cgc,
                                                        pedidos.fieldByName("UF").asString());
            // Copied for this order, as F_SEFAZ is shared by the loop and is asked again for the
            // next one.
            const std::string xml = F_SEFAZ->XMLCadastro.XML;
            // No answer is no clearance: a -1 without the registry's status was not consulted.
            const bool semResposta = resultado == -1 && F_SEFAZ->XMLCadastro.SituacaoRetorno.empty();
            // Each branch writes to the database first and to the table last. A failed write thus
            // goes to the catch below and leaves the error line instead of a row that claims an
            // outcome.
            if (resultado == 0) {
                RegistraOcorrencia(cliente, cgc, kConsultaAutomatica, xml);
                AtualizaPedido(pedido, "H");
                EscreveLinhaResultado(linha + " HABILITADO      |     NÃO    |", forms::colors::green);
            } else if (resultado == 1) {
                RegistraOcorrencia(cliente, cgc, kConsultaAutomatica, xml);
                RegistraBloqueio(cliente);
                AtualizaPedido(pedido, "B");
                EscreveLinhaResultado(linha + " BLOQUEADO       |     SIM    |", forms::colors::red);
                bloqueia(cliente);
            } else if (resultado == 2) {
                RegistraOcorrencia(cliente, cgc, kConsultaAutomatica, xml);
                AtualizaPedido(pedido, "H");
                EscreveLinhaResultado(linha + "UF sem Webservice|     NÃO    |", forms::colors::green);
            } else if (resultado == -1 && !semResposta) {
                RegistraOcorrencia(cliente, cgc, kConsultaAutomatica, xml);
                AtualizaPedido(pedido, "H");
                EscreveLinhaResultado(linha + " ISENTO          |     NÃO    |", forms::colors::green);
            } else {
                RegistraOcorrencia(cliente, cgc, kSemConexao, xml);
                AtualizaPedido(pedido, "N");
                EscreveLinhaResultado(linha + " NAO CONSULTADO  |     NÃO    |", forms::colors::black);
                qtdeNaoConsultado += 1;
            }
        } catch (const db::Abort&) {
            // The silent abort stops the whole check; it is caught apart from other errors so that
            // the handler below does not swallow it.
            throw;
        } catch (const std::exception&) {
            // A failure in one order's step leaves that customer not consulted.
            EscreveLinhaResultado("***ERRO NA CONSULTA A SEFAZ***", forms::colors::red);
            // Counted like a missing answer, and the loop goes on with the next order.
            qtdeNaoConsultado += 1;
        }
    }
    EscreveLinhaResultado(kFrame, forms::colors::black);
}

// Ends in one of three ways: true when the password was proved and both users hold the right,
// false when the dialog was cancelled or the log-on refused, and db::Abort when a right is missing
// or the dialog itself failed.
bool TF_ExpedicaoNovoConsultaClienteSefaz::validarPedidosSemConsulta() {
    // Warns and then throws, so nothing after a call to it runs.
    const auto recusa = [] {
        forms::messageDlg("Usuário sem permissão para Liberar Romaneio", forms::MsgKind::warning,
                          {forms::MsgButton::ok});
        throw db::Abort();
    };
    if (!liberaSemConsulta(RetornaUsuario())) recusa();
    std::string digitado;
    bool conectou = false;
    try {
        // The owner pointer below destroys the dialog when this block ends, and the dialog's
        // destructor then resets the global.
        F_ExpedicaoLogin = forms::Form::create<TF_ExpedicaoLogin>(this);
        std::unique_ptr<TF_ExpedicaoLogin> login(F_ExpedicaoLogin);
        login->showModal();
        // Both values are copied out here because the dialog no longer exists after the block.
        conectou = login->Conectou;
        digitado = db::upperCase(login->Usuario->text());
    } catch (const std::exception&) {
        throw db::Abort();
    }
    // The one who typed the password answers for the release: the right is theirs too.
    if (conectou && !liberaSemConsulta(digitado)) recusa();
    // False reaches the caller without a message from this method; B_OKClick of the dialog has
    // already reported a refused log-on.
    return conectou;
}
