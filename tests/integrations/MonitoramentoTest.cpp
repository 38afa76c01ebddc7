// Route monitoring: the trip built from a load, the request and reply at a
// loopback monitoring service, the stored copies, the tab's routines, the
// protocol dialog and the start-up registration of the outside contracts.
#include "erp/SqlScript.h"
#include "erp/demo/DemoData.h"
#include "integrations/U_ATMWebSvr.h"
#include "integrations/U_IntegracaoMonitoramento.h"
#include "integrations/U_RegistroContratos.h"
#include "integrations/U_VisiLogRotas.h"
#include "integrations/WS_PamCard.h"
#include "platform/db/Convert.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Render.h"
#include "platform/forms/RichEdit.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/soap/Reader.h"
#include "platform/soap/Writer.h"
#include "tests/integrations/RegistryFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QXmlStreamReader>

#include <memory>
#include <optional>
#include <string_view>

namespace integrations::test {
namespace {

// The service's namespace. The tests expect it in the SOAPAction header, on the operation element
// and in the registered contract, so the three are compared with one value.
const QString kNs = QStringLiteral("http://tempuri.org/sivirafull/Service.asmx");

// Wraps corpo in the operation's Response and Result elements. The namespace is declared as
// default on the Response, so unprefixed elements in corpo belong to it. corpo is raw XML and is
// not escaped.
QByteArray respostaSoap(const QString& operacao, const QString& corpo) {
    return ("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
            operacao + "Response xmlns=\"" + kNs + "\"><" + operacao + "Result>" + corpo + "</" + operacao +
            "Result></" + operacao + "Response></soap:Body></soap:Envelope>")
        .toUtf8();
}

// A SOAP 1.1 fault. The tests look for texto after "Erro: " in the message shown to the user; like
// corpo above it goes in unescaped.
QByteArray falhaSoap(const QString& texto) {
    return ("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
            "<faultcode>soap:Server</faultcode><faultstring>" +
            texto + "</faultstring></soap:Fault></soap:Body></soap:Envelope>")
        .toUtf8();
}

// A parsed XML element: qualified name, attributes as written, text, children.
struct No {
    QString nome;
    QString local;
    std::map<QString, QString> atributos;
    QString texto;
    std::vector<std::unique_ptr<No>> filhos;
    // Finds the first child by qualified or local name. A missing child gives one shared empty
    // element instead of a null, so lookups can be chained and end in empty text. A test that
    // needs the element to exist must check more than emptiness.
    const No& filho(const QString& n) const {
        for (const auto& f : filhos)
            if (f->nome == n || f->local == n) return *f;
        static const No vazio;
        return vazio;
    }
    // A missing attribute gives a null QString, which compares equal to an empty one.
    QString atributo(const QString& n) const {
        const auto it = atributos.find(n);
        return it == atributos.end() ? QString() : it->second;
    }
};

// Reads XML into a tree of No, or returns null if it is malformed, so callers assert on the result
// before they use it.
std::unique_ptr<No> le(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    // With namespace processing off, xmlns declarations are reported as ordinary attributes and
    // prefixes stay in the names. The tests need both, since they check the declarations as
    // written.
    r.setNamespaceProcessing(false);
    std::vector<No*> pilha;
    std::unique_ptr<No> raiz;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            auto no = std::make_unique<No>();
            no->nome = r.qualifiedName().toString();
            // The part after the last colon: "soap:Body" gives "Body", and a name without a prefix
            // stays whole.
            no->local = no->nome.section(u':', -1);
            for (const auto& a : r.attributes()) no->atributos[a.qualifiedName().toString()] = a.value().toString();
            // The plain pointer is taken before the unique_ptr is moved into the tree. Moving
            // transfers ownership but not the object, so the pointer on the stack stays valid.
            No* p = no.get();
            if (pilha.empty()) raiz = std::move(no);
            else pilha.back()->filhos.push_back(std::move(no));
            pilha.push_back(p);
        } else if (r.isEndElement()) {
            pilha.pop_back();
        } else if (r.isCharacters() && !pilha.empty()) {
            // Appended, not assigned, because the reader may deliver one element's text in several
            // pieces.
            pilha.back()->texto += r.text();
        }
    }
    if (r.hasError()) return nullptr;
    return raiz;
}

// The children's local names in document order, for comparing sequence and completeness at once.
QStringList filhos(const No& e) {
    QStringList nomes;
    for (const auto& f : e.filhos) nomes << f->local;
    return nomes;
}

// Fixture with one company, its monitoring settings and load 900. A test sets resposta, calls the
// routine and then looks at vistos for what was sent and at the database for what was stored.
class MonitoramentoFixture : public RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        // The handler reads resposta when a request arrives, so assigning to that field between
        // two calls is enough to change the next reply.
        ravex.handler = [this](const testsupport::HttpRequestSeen& r) {
            vistos.push_back(r);
            testsupport::HttpAnswer a = resposta;
            return a;
        };
        resposta.body = respostaSoap("ImportarViagem", "<Id>5</Id><Mensagem>Viagem importada</Mensagem>");
        // Monitoring is on, the layout is R and the address is that of the loopback server. The
        // cancellation code 07 and the temperatures -2 and 4 come back in the requests and in the
        // trip.
        run("INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, UTILIZA_MONITORAMENTO_VIAGEM, LAYOUT_INTEGRACAO, "
            "WEB_SERVICE_URL, WEB_SERVICE_USUARIO, WEB_SERVICE_SENHA, CODIGO_CANCELAMENTO, TIPO_MONITORAMENTO, "
            "TEMPERATURA_MINIMA, TEMPERATURA_MAXIMA) VALUES (1, 1, 'R', :u, 'usuario.ravex', 'segredo-123', '07', "
            "'RESFRIADO', -2, 4)",
            {{"u", (ravex.base() + "/sivirafull/Service.asmx").toStdString()}});
        // The origin of the trip hangs on this code: company postal code 01310100 leads to the CEP
        // row, its city 10, and from there to municipality 3550308. Without the CEP row no trip
        // can be built.
        run("UPDATE ORVEX_FIS.EMPRESA SET CEP = '01310100' WHERE CODIGO_EMPRESA = 1");
        // The two cities have ID_CIDADE and CODIGO crossed, 11/10 and 10/11. A join on the wrong
        // column would therefore find the other city: customer city 10 must give São Paulo, not
        // Campinas.
        run("INSERT INTO ORVEX_FIN.CIDADE (ID_CIDADE, CODIGO, CODIGO_MUNICIPIO_IBGE, DESCRICAO, UF) "
            "VALUES (11, 10, 3550308, 'São Paulo', 'SP')");
        run("INSERT INTO ORVEX_FIN.CIDADE (ID_CIDADE, CODIGO, CODIGO_MUNICIPIO_IBGE, DESCRICAO, UF) "
            "VALUES (10, 11, 3509502, 'Campinas', 'SP')");
        run("INSERT INTO ORVEX_FIN.CEP (CEP, CODIGO_CIDADE, LOGRADOURO) VALUES ('01310100', 10, 'Av Paulista')");
        run("INSERT INTO ORVEX_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (5, 'Interior')");
        run("INSERT INTO ORVEX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, FONE, E_MAIL) "
            "VALUES (7, 'Rep Sete', '1133334444', 'rep@x.com')");
        run("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, CGC, RAZAO_SOCIAL, ENDERECO, NUMERO, BAIRRO, "
            "CODIGO_CIDADE) VALUES (800, '12345678000190', 'Mercado Um', 'Rua A', '10', 'Centro', 10)");
        // A separate delivery place of the same customer, with its own code, city and coordinates,
        // so it has to become a delivery of its own.
        run("INSERT INTO ORVEX_FIN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, CODIGO_LOCAL, "
            "ENDERECO, NUMERO, BAIRRO, CODIGO_CIDADE, LATITUDE, LONGITUDE) "
            "VALUES (1, 800, 'CD-02', 'Rod B', 'km 5', 'Distrito', 11, -22.9, -47.06)");
        // The row id 550 and the product code 55 differ on purpose for the tests: items refer to
        // 550, while the trip must show 55.
        run("INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
            "PESO_EMBALAGEM) VALUES (550, 55, 'Picanha', 'KG', 0.5)");
        run("INSERT INTO ORVEX_MAT.UNIDADE_MEDIDA (UNIDADE_MEDIDA, DESCRICAO) VALUES ('KG', 'Quilograma')");
        // Orders 8001 and 8002 have no delivery place and share the customer's address; 8003 goes
        // to place 1. The load therefore has three invoices but two deliveries.
        carga(900, 0, 0, {});
        pedido(8001, 900, 1, 0, 1001, 10.04);
        pedido(8002, 900, 2, 0, 1002, 20.03);
        pedido(8003, 900, 3, 1, 1003, 7.5);
        run("INSERT INTO ORVEX_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
            "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, PESO, SITUACAO) VALUES (1, 1001, 550, 2, 5.02, 2, 'I')");
    }

    // Inserts a load in state P. possuiTransbordo marks a load that has transshipment loads,
    // transbordoCarga marks such a load, and mestre names the load it belongs to; an empty mestre
    // is stored as NULL.
    void carga(int romaneio, int possuiTransbordo, int transbordoCarga, std::optional<int> mestre) {
        run("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, SEQUENCIAL_REGIAO_VENDA, "
            "SEQUENCIAL_TRANSPORTADORA, PLACA_VEICULO, POSSUI_ROMANEIO_TRANSBORDO, TRANSBORDO_CARGA, "
            "SEQUENCIAL_ROMANEIO_MESTRE, STATUS_MONITORAMENTO) VALUES (:r, 1, 5, 3, 'ABC1D23', :p, :t, :m, 'P')",
            {{"r", std::int64_t(romaneio)},
             {"p", std::int64_t(possuiTransbordo)},
             {"t", std::int64_t(transbordoCarga)},
             {"m", mestre ? db::Value(std::int64_t(*mestre)) : db::Value()}});
    }
    // Inserts a finished order and, unless nota is 0, its invoice. local 0 is stored as NULL and
    // means the customer's own address. The invoice number is the id plus 50000, so id 1001
    // appears in the tests as 51001.
    void pedido(int numero, int romaneio, int ordem, int local, int nota, double valor,
                const std::string& situacaoNota = "I") {
        run("INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, "
            "ORDEM_CARREGAMENTO, SEQUENCIAL_LOCAL_ENTREGA, CODIGO_REPRESENTANTE, SITUACAO, DATA_ENTREGA) "
            "VALUES (:n, 800, 1, :r, :o, :l, 7, 'F', TO_DATE('2026-03-10 08:30', 'YYYY-MM-DD HH24:MI'))",
            {{"n", std::int64_t(numero)},
             {"r", std::int64_t(romaneio)},
             {"o", std::int64_t(ordem)},
             {"l", local ? db::Value(std::int64_t(local)) : db::Value()}});
        // Without an invoice the order counts as pending, which the tab's send test uses for order
        // 8004.
        if (nota)
            run("INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SERIE, "
                "SITUACAO, PESO_BRUTO, PESO_LIQUIDO, VALOR_TOTAL, CODIGO_EMPRESA) "
                "VALUES (:s, :p, :n, 1, :sit, 100, 90, :v, 1)",
                {{"s", std::int64_t(nota)},
                 {"p", std::int64_t(numero)},
                 {"n", std::int64_t(nota + 50000)},
                 {"sit", situacaoNota},
                 {"v", valor}});
    }
    std::string texto(const std::string& sql) { return db::toText(value(sql)); }

    testsupport::LoopbackHttpServer ravex;
    testsupport::HttpAnswer resposta;
    // The requests in order of arrival. An empty list proves that nothing was sent.
    std::vector<testsupport::HttpRequestSeen> vistos;
};

TEST_F(MonitoramentoFixture, TripGroupsDeliveriesByPlaceWithEveryInvoiceOnce) {
    // A comma-decimal default locale changes none of the trip's numbers.
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    sivira::Viagem viagem;
    MontaViagemRomaneio(viagem, 900);
    // Put back before the first assertion: an ASSERT that fails leaves the test at once and would
    // otherwise pass the changed locale on to later tests.
    QLocale::setDefault(anterior);
    EXPECT_EQ(viagem.Identificador(), "900");
    EXPECT_EQ(viagem.CNPJUnidade(), "99888777000166");
    EXPECT_EQ(viagem.CodigoOrigem(), "3550308");
    EXPECT_EQ(viagem.Destino(), "Interior");
    EXPECT_EQ(viagem.TemperaturaMinima(), -2);
    // The first delivery collects orders 8001 and 8002 at the customer's address, the second is
    // order 8003 at its own place. They follow the loading order.
    ASSERT_EQ(viagem.Entregas().size(), 2u);
    const auto& endereco = *viagem.Entregas()[0];
    const auto& local = *viagem.Entregas()[1];
    EXPECT_EQ(endereco.Codigo(), "12345678000190");
    EXPECT_EQ(endereco.Endereco(), "Rua A 10");
    EXPECT_EQ(endereco.Cidade(), "São Paulo");
    ASSERT_EQ(endereco.NotasFiscais().size(), 2u);
    EXPECT_EQ(endereco.NotasFiscais()[0]->Numero(), "51001");
    EXPECT_EQ(endereco.NotasFiscais()[1]->Numero(), "51002");
    EXPECT_EQ(endereco.Valor()->text(), "30.1");  // 10.04 + 20.03, one decimal place
    EXPECT_EQ(endereco.Latitude()->text(), "0");  // no coordinates: 0
    EXPECT_EQ(local.Codigo(), "CD-02");
    EXPECT_EQ(local.Cidade(), "Campinas");
    EXPECT_EQ(local.Latitude()->text(), "-22.9");
    ASSERT_EQ(local.NotasFiscais().size(), 1u);
    EXPECT_EQ(local.NotasFiscais()[0]->Numero(), "51003");
    // 10.04 + 20.03 + 7.5 = 37.57, given with one decimal place as 37.6.
    EXPECT_EQ(viagem.Valor()->text(), "37.6");
    // The stored 08:30 is written with a Z but not shifted by a time zone.
    EXPECT_EQ(endereco.EstimativaInicio()->text(), "2026-03-10T08:30:00Z");
    const auto& itens = endereco.NotasFiscais()[0]->Itens();
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0]->Codigo(), "55");
    EXPECT_EQ(itens[0]->Descricao(), "Picanha");
    // The unit is the description found through the product's code KG, not the code itself.
    EXPECT_EQ(itens[0]->Unidade(), "Quilograma");
    EXPECT_EQ(endereco.NotasFiscais()[0]->NomeVendedor(), "Rep Sete");
}

// Load 910 has an invoice of its own, 51010, and a transshipment load 911 with 51011. Only the
// latter may appear, so the main load's orders are replaced and not added to.
TEST_F(MonitoramentoFixture, ALoadWithTransshipmentLoadsSendsOnlyTheirs) {
    carga(910, 1, 0, {});
    pedido(8010, 910, 1, 0, 1010, 1);
    carga(911, 0, 1, 910);
    pedido(8011, 911, 1, 0, 1011, 2);
    sivira::Viagem viagem;
    MontaViagemRomaneio(viagem, 910);
    ASSERT_EQ(viagem.Entregas().size(), 1u);
    ASSERT_EQ(viagem.Entregas()[0]->NotasFiscais().size(), 1u);
    EXPECT_EQ(viagem.Entregas()[0]->NotasFiscais()[0]->Numero(), "51011");
}

TEST_F(MonitoramentoFixture, TheItemSequenceIsKeptInAByte) {
    // Starts at 2 because the fixture has already put item 1 on this invoice; the loop brings it
    // to 256 items.
    for (int i = 2; i <= 256; ++i)
        run("INSERT INTO ORVEX_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
            "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, PESO, SITUACAO) VALUES (:i, 1001, 550, 1, 1, 1, 'I')",
            {{"i", std::int64_t(i)}});
    sivira::Viagem viagem;
    MontaViagemRomaneio(viagem, 900);
    const auto& itens = viagem.Entregas()[0]->NotasFiscais()[0]->Itens();
    ASSERT_EQ(itens.size(), 256u);
    EXPECT_EQ(itens[254]->Sequencia(), 255);
    // The 256th item no longer fits in a byte and wraps to 0, while the 255th still reads 255. The
    // item itself is kept; only its sequence number starts over.
    EXPECT_EQ(itens[255]->Sequencia(), 0);
}

TEST_F(MonitoramentoFixture, ATripOfOnlyItsIdentifierFollowsTheContractOnTheWire) {
    // The writer takes names and options from the registered contracts, so they are registered
    // before the trip is written. A repeated call adds nothing, so a test may call this whether or
    // not an earlier one did.
    integracoes::RegistrarContratosIntegracao();
    sivira::Viagem viagem;
    viagem.SetIdentificador(QStringLiteral("77"));
    const auto doc = le(soap::Writer::element(sivira::U_SiviraFullScope(), viagem));
    ASSERT_TRUE(doc);
    const No& raiz = *doc;
    // Texts and lists that were not set, such as Destino and Entregas, are left out, while unset
    // numbers, dates and flags still appear. The list also fixes their order on the wire.
    EXPECT_EQ(filhos(raiz),
              (QStringList{"Identificador", "EstimativaInicio", "EstimativaFim", "IdCliente", "IdEmbarcador",
                           "IdUnidade", "IdCooperativa", "IdTransportadora", "TemperaturaMinima", "TemperaturaMaxima",
                           "Peso", "Valor", "Cubagem", "ViagemPrioritaria", "QtdCaixas", "PossuiOrdemEspecial",
                           "InicioCarregamento", "FimCarregamento", "InicioPreFrio"}));
    const No& peso = raiz.filho(QStringLiteral("Peso"));
    bool nil = false;
    // An unset decimal is sent as an element marked nil. The attribute is looked for by its ending
    // because the prefix is the writer's choice.
    for (const auto& [nome, valor] : peso.atributos) nil = nil || (nome.endsWith(u":nil") && valor == u"true");
    EXPECT_TRUE(nil);
}

// Follows one accepted trip through the request on the wire, the copy returned in envio, the
// shortened reply and the columns of the load.
TEST_F(MonitoramentoFixture, SendingAcceptsTheTripAndKeepsThePasswordOffTheCopies) {
    std::string envio, retorno, mensagem;
    int codigo = 0;
    EnviaViagemMonitoramento(envio, retorno, codigo, 1, 900, true, mensagem);
    // The code is the reply's Id and the message is that Id joined to the service's text. A
    // positive Id means the trip was accepted.
    EXPECT_EQ(codigo, 5);
    EXPECT_EQ(mensagem, "5 - Viagem importada");
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].header("SOAPAction"), "\"" + kNs.toUtf8() + "/ImportarViagem\"");
    EXPECT_EQ(vistos[0].target, "/sivirafull/Service.asmx");
    EXPECT_TRUE(vistos[0].body.contains("segredo-123"));  // only the request on the wire
    EXPECT_EQ(envio.find("segredo"), std::string::npos);
    const auto copia = le(QByteArray::fromStdString(envio));
    ASSERT_TRUE(copia);
    const No& env = *copia;
    EXPECT_EQ(env.nome, "soap:Envelope");
    // In the copy the envelope's own namespaces stand without their scheme, while the operation's
    // xmlns below keeps it. The tree is read without namespace processing, so these are compared
    // as plain text.
    EXPECT_EQ(env.atributo("xmlns:soap"), "schemas.xmlsoap.org/soap/envelope/");
    EXPECT_EQ(env.atributo("xmlns:xsd"), "www.w3.org/2001/XMLSchema");
    EXPECT_EQ(env.atributo("xmlns:xsi"), "www.w3.org/2001/XMLSchema-instance");
    const No& op = env.filho("Body").filho("ImportarViagem");
    EXPECT_EQ(op.atributo("xmlns"), kNs);
    EXPECT_EQ(op.filho("Login").texto, "usuario.ravex");
    // This holds for an empty element and for an absent one alike; the search of the whole copy
    // above is the stronger check that the password is not there.
    EXPECT_TRUE(op.filho("Senha").texto.isEmpty());
    const No& v = op.filho("Viagem");
    EXPECT_EQ(v.filho("Valor").texto, "37.6");
    // The copy writes date and time with a space and no zone, unlike the value in the trip, which
    // reads 2026-03-10T08:30:00Z.
    EXPECT_EQ(v.filho("EstimativaInicio").texto, "2026-03-10 08:30:00");
    EXPECT_EQ(filhos(v.filho("Entregas")), (QStringList{"Entrega", "Entrega"}));
    // The copy of the reply is rebuilt from the values read: Id stands directly under the Response
    // element, without the Result element and namespace that the service sent.
    EXPECT_NE(retorno.find("<ImportarViagemResponse><Id>5</Id>"), std::string::npos) << retorno;
    EXPECT_EQ(texto("SELECT STATUS_MONITORAMENTO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 900"), "A");
    EXPECT_EQ(texto("SELECT PROTOCOLO_ENVIO_MONI FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 900"), "5");
    EXPECT_EQ(texto("SELECT XML_ENVIO_MONITORAMENTO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 900"), envio);
}

TEST_F(MonitoramentoFixture, RefusedOrBrokenRepliesAreFailuresThatKeepWhatWasReceived) {
    struct Caso {
        const char* nome;
        QByteArray corpo;
        int status;
        std::string mensagem;  // the start of the message
        int codigo;
    };
    // The first case is a proper reply that refuses the trip and gives code 0. The others cannot
    // be read as a reply and give -1: a fault, no envelope, another operation's response and an Id
    // that is not a number.
    const std::vector<Caso> casos = {
        {"id zero", respostaSoap("ImportarViagem", "<Id>0</Id><Mensagem>Recusada</Mensagem>"), 200, "0 - Recusada", 0},
        {"fault", falhaSoap("Placa inexistente"), 500, "Falha no envio do XML. Erro: Placa inexistente", -1},
        {"not an envelope", "<html>oops</html>", 200, "Falha no envio do XML. Erro: ", -1},
        {"no response element", respostaSoap("Outra", "<Id>1</Id>"), 200, "Falha no envio do XML. Erro: ", -1},
        {"id not an integer", respostaSoap("ImportarViagem", "<Id>cinco</Id>"), 200,
         "Falha no envio do XML. Erro: ", -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        resposta.body = c.corpo;
        resposta.status = c.status;
        std::string envio, retorno, mensagem;
        // Starts at a value that no case expects, so a call that forgot to set the code would be
        // noticed.
        int codigo = 99;
        EnviaViagemMonitoramento(envio, retorno, codigo, 1, 900, true, mensagem);
        EXPECT_EQ(codigo, c.codigo);
        // rfind with position 0 tests for a prefix. In the cases that end in "Erro: " the parser's
        // own wording follows and is not fixed here.
        EXPECT_EQ(mensagem.rfind(c.mensagem, 0), 0u) << mensagem;
        EXPECT_FALSE(envio.empty());
        if (c.codigo < 0) {
            // A reply that could not be read is kept byte for byte. With Id 0 it could be read, so
            // the rebuilt form is kept instead and this comparison does not apply.
            EXPECT_EQ(retorno, c.corpo.toStdString());
        }
        // The load stays in state P after a refusal as well as after a failure, so it can be sent
        // again.
        EXPECT_EQ(texto("SELECT STATUS_MONITORAMENTO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 900"), "P");
        EXPECT_EQ(texto("SELECT XML_RETORNO_MONITORAMENTO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 900"),
                  retorno);
    }
}

TEST_F(MonitoramentoFixture, ASilentServiceEndsAtTheTimeOutAndAnUntrustedCertificateIsRefused) {
    settings::writeSettingsFile({{"monitoramento/timeout_ms", "300"}});
    // A load already accepted keeps its state and protocol when a later send fails.
    run("UPDATE ORVEX_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 'A', PROTOCOLO_ENVIO_MONI = 31 "
        "WHERE SEQUENCIAL_ROMANEIO = 900");
    // The server takes the request and does not answer, so the call can end only through the 300
    // ms limit set above.
    resposta.silent = true;
    std::string envio, retorno, mensagem;
    int codigo = 0;
    EnviaViagemMonitoramento(envio, retorno, codigo, 1, 900, true, mensagem);
    EXPECT_EQ(codigo, -1);
    EXPECT_EQ(mensagem.rfind("Falha no envio do XML. Erro: ", 0), 0u) << mensagem;
    // The request did arrive, once: a time-out does not lead to a second send.
    EXPECT_EQ(vistos.size(), 1u);
    EXPECT_EQ(texto("SELECT STATUS_MONITORAMENTO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 900"), "A");
    EXPECT_EQ(texto("SELECT PROTOCOLO_ENVIO_MONI FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 900"), "31");
    // The state and protocol of the earlier send are kept, but the request copy is replaced by
    // that of the failed attempt.
    EXPECT_EQ(texto("SELECT XML_ENVIO_MONITORAMENTO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 900"), envio);

    bool atendido = false;
    // The flag shows whether the request reached the handler. It must stay false: the connection
    // has to end at the certificate, before user and password are sent.
    untrusted.handler = [&](const testsupport::HttpRequestSeen&) {
        atendido = true;
        testsupport::HttpAnswer a;
        a.body = respostaSoap("ImportarViagem", "<Id>5</Id>");
        return a;
    };
    run("UPDATE ORVEX_VEN.PARAMETROS SET WEB_SERVICE_URL = :u",
        {{"u", (untrusted.base("https") + "/sivirafull/Service.asmx").toStdString()}});
    EnviaViagemMonitoramento(envio, retorno, codigo, 1, 900, false, mensagem);
    EXPECT_EQ(codigo, -1);
    EXPECT_EQ(mensagem.rfind("Falha no envio do XML. Erro: ", 0), 0u) << mensagem;
    EXPECT_FALSE(atendido);
}

TEST_F(MonitoramentoFixture, NothingIsSentWhenOffUnsetOrWithoutTheLoadsHeader) {
    struct Caso {
        const char* nome;
        const char* ajuste;
        std::string mensagem;
    };
    // The settings are checked in the order address, user, password. The "url" case clears the
    // user as well and the "user" case the password as well, yet only the first one missing is
    // named. Monitoring that is off, or another layout, gives no message at all.
    const std::vector<Caso> casos = {
        {"off", "UPDATE ORVEX_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 0", ""},
        {"other layout", "UPDATE ORVEX_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'S'", ""},
        {"url", "UPDATE ORVEX_VEN.PARAMETROS SET WEB_SERVICE_URL = NULL, WEB_SERVICE_USUARIO = NULL",
         "URL do webservice não está parametrizado!"},
        {"user", "UPDATE ORVEX_VEN.PARAMETROS SET WEB_SERVICE_USUARIO = NULL, WEB_SERVICE_SENHA = NULL",
         "O Usuário do webservice não está parametrizado!"},
        {"password", "UPDATE ORVEX_VEN.PARAMETROS SET WEB_SERVICE_SENHA = NULL",
         "A Senha do webservice não está parametrizado!"},
        {"no header", "DELETE ORVEX_FIN.CEP",
         "Falha no envio do XML. Erro: Dados do romaneio não encontrados para montar a viagem."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case changes the settings inside a savepoint and is rolled back at the end, so the
        // next one starts from the fixture's rows.
        run("SAVEPOINT antes");
        run(c.ajuste);
        // Preset to "x" so that the cases expecting an empty message prove that the routine clears
        // it.
        std::string envio, retorno, mensagem = "x";
        int codigo = 0;
        EnviaViagemMonitoramento(envio, retorno, codigo, 1, 900, false, mensagem);
        EXPECT_EQ(codigo, -1);
        EXPECT_EQ(mensagem, c.mensagem);
        EXPECT_TRUE(envio.empty());
        // The missing header matters when a trip is built, so cancelling is tried only for the
        // settings cases. The std::string makes this a comparison of text and not of pointers.
        if (c.nome != std::string("no header")) {
            CancelaViagemMonitoramento(5, "900", "", 1, retorno, codigo, false, mensagem);
            EXPECT_EQ(codigo, -1);
            EXPECT_EQ(mensagem, c.mensagem);
        }
        EXPECT_TRUE(vistos.empty());
        // EXPECT does not stop the loop, so a request recorded by a failing case is removed here
        // and is not blamed on the next.
        vistos.clear();
        run("ROLLBACK TO SAVEPOINT antes");
    }
}

TEST_F(MonitoramentoFixture, CancellingIsWrittenOnlyWhenTheServiceAccepts) {
    // Id 0 means that the service refused the cancellation, so the load must keep its state.
    resposta.body = respostaSoap("CancelarViagem", "<Id>0</Id><Mensagem>Nao</Mensagem>");
    std::string retorno, mensagem;
    int codigo = 0;
    CancelaViagemMonitoramento(5, "900", "", 1, retorno, codigo, true, mensagem);
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(texto("SELECT STATUS_MONITORAMENTO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 900"), "P");
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].header("SOAPAction"), "\"" + kNs.toUtf8() + "/CancelarViagem\"");
    // The cancellation code comes from the company's settings and travels with its leading zero,
    // so it has to stay text.
    EXPECT_TRUE(vistos[0].body.contains(">07</")) << vistos[0].body.toStdString();

    resposta.body = respostaSoap("CancelarViagem", "<Id>12</Id><Mensagem>Cancelada</Mensagem>");
    CancelaViagemMonitoramento(5, "900", "", 1, retorno, codigo, true, mensagem);
    EXPECT_EQ(codigo, 12);
    EXPECT_EQ(mensagem, "12 - Cancelada");
    // With Id 12 the state becomes C and the session's user is recorded as the one who cancelled.
    EXPECT_EQ(texto("SELECT STATUS_MONITORAMENTO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 900"), "C");
    EXPECT_EQ(texto("SELECT USUARIO_CANCELAMENTO_MONI FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 900"),
              "BRUNO");
    const auto doc = le(QByteArray::fromStdString(retorno));
    ASSERT_TRUE(doc);
    const No& externo = doc->filho("Body").filho("CancelarViagemResponse");
    // The kept reply has two nested elements of the same name. Identificador is listed although
    // the service sent only Id and Mensagem, so the copy writes it even when it is empty.
    EXPECT_EQ(filhos(externo.filho("CancelarViagemResponse")), (QStringList{"Id", "Mensagem", "Identificador"}));
}

TEST_F(MonitoramentoFixture, SequenceNumbersAreRegisteredAndReadInTheServicesRanges) {
    integracoes::RegistrarContratosIntegracao();
    // Searches the property table of a registered class for Sequencia. A class without it throws,
    // which fails the test instead of comparing some default kind.
    const auto tipo = [](const soap::ClassInfo& classe) {
        for (std::size_t i = 0; i < classe.propertyCount; ++i)
            if (std::string_view(classe.properties[i].name) == "Sequencia") return classe.properties[i].kind;
        throw std::logic_error(classe.name);
    };
    EXPECT_EQ(tipo(sivira::Item::staticTypeInfo()), soap::Kind::UnsignedByte);
    EXPECT_EQ(tipo(sivira::Entrega::staticTypeInfo()), soap::Kind::Short);
    EXPECT_EQ(tipo(sivira::NotaFiscal::staticTypeInfo()), soap::Kind::Short);
    EXPECT_EQ(tipo(sivira::EntregaPlanejada::staticTypeInfo()), soap::Kind::Int);

    // Brings the three sequence types to int so that they can be compared in one table. The last
    // cast is by reference and throws std::bad_cast for a class that is none of the three.
    const auto sequencia = [](const soap::Remotable& o) -> int {
        if (const auto* item = dynamic_cast<const sivira::Item*>(&o)) return item->Sequencia();
        if (const auto* entrega = dynamic_cast<const sivira::Entrega*>(&o)) return entrega->Sequencia();
        return dynamic_cast<const sivira::NotaFiscal&>(o).Sequencia();
    };
    struct Caso {
        const soap::ClassInfo& classe;
        const char* texto;
        std::optional<int> lido;  // none: the reply is refused
    };
    // The limits of each type and the values next to them: 0 to 255 for an unsigned byte, -32768
    // to 32767 for a short. A number outside is refused when it is read, unlike the item count in
    // a trip, which wraps.
    const Caso casos[] = {{sivira::Item::staticTypeInfo(), "255", 255},
                          {sivira::Item::staticTypeInfo(), "256", std::nullopt},
                          {sivira::Item::staticTypeInfo(), "-1", std::nullopt},
                          {sivira::Entrega::staticTypeInfo(), "-32768", -32768},
                          {sivira::Entrega::staticTypeInfo(), "32768", std::nullopt},
                          {sivira::NotaFiscal::staticTypeInfo(), "32767", 32767},
                          {sivira::NotaFiscal::staticTypeInfo(), "70000", std::nullopt}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.classe.name) + " " + c.texto);
        const QString nome = QString::fromUtf8(c.classe.name);
        const QByteArray xml =
            ("<s:" + nome + " xmlns:s=\"" + kNs + "\"><s:Sequencia>" + c.texto + "</s:Sequencia></s:" + nome + ">")
                .toUtf8();
        if (!c.lido) {
            EXPECT_THROW(soap::Reader::element(sivira::U_SiviraFullScope(), xml, c.classe), soap::ReplyError);
            continue;
        }
        const auto lido = soap::Reader::element(sivira::U_SiviraFullScope(), xml, c.classe);
        ASSERT_TRUE(lido);
        EXPECT_EQ(sequencia(*lido), *c.lido);
        // The value is written back with the same digits, so reading and writing agree at the
        // limits.
        EXPECT_TRUE(
            soap::Writer::element(sivira::U_SiviraFullScope(), *lido).contains(QByteArray(">") + c.texto + "</"));
    }
}

TEST_F(MonitoramentoFixture, TheDataSetSchemaTravelsAsXmlSchemasOwnElement) {
    integracoes::RegistrarContratosIntegracao();
    const soap::UnitScope& escopo = sivira::U_SiviraFullScope();
    // Two C++ classes stand for the XML type ReturnDataset; both must resolve to that name and to
    // a single member, the schema.
    for (const soap::ClassInfo* classe :
         {&sivira::ReturnDataset2::staticTypeInfo(), &sivira::ReturnDataset::staticTypeInfo().declaring()}) {
        const soap::ResolvedType* registrado = escopo.types().resolved(*classe);
        ASSERT_NE(registrado, nullptr);
        EXPECT_EQ(registrado->xmlName, "ReturnDataset");
        ASSERT_EQ(registrado->members.size(), 1u);
        const soap::Member& schema = registrado->members[0];
        EXPECT_EQ(schema.name, "schema");
        EXPECT_EQ(schema.info->kind, soap::Kind::Xml);
        // The member is a reference to an element defined elsewhere, so it is written in XML
        // Schema's namespace and not in the service's.
        EXPECT_TRUE(schema.flags & soap::flagRef);
        EXPECT_EQ(*schema.ns, soap::xsdNamespace);
    }

    // A .NET data set as the service returns it: the xs prefix is declared
    // above the schema, and the schema's type names use it.
    const QByteArray resposta =
        ("<s:sgrAdicionarProgramacaoResult xmlns:s=\"" + kNs +
         "\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><s:ReturnID>1</s:ReturnID><s:ReturnDataset>"
         "<xs:schema id=\"NewDataSet\" xmlns:msdata=\"urn:schemas-microsoft-com:xml-msdata\">"
         "<xs:element name=\"NewDataSet\" msdata:IsDataSet=\"true\"><xs:complexType><xs:sequence>"
         "<xs:element name=\"ID\" type=\"xs:int\" minOccurs=\"0\"/></xs:sequence></xs:complexType></xs:element>"
         "</xs:schema><diffgr:diffgram xmlns:diffgr=\"urn:schemas-microsoft-com:xml-diffgram-v1\"/>"
         "</s:ReturnDataset></s:sgrAdicionarProgramacaoResult>")
            .toUtf8();
    const auto lido = soap::Reader::element(escopo, resposta, sivira::sgrAdicionarProgramacaoResult::staticTypeInfo());
    ASSERT_TRUE(lido);
    const auto& resultado = static_cast<const sivira::sgrAdicionarProgramacaoResult&>(*lido);
    ASSERT_TRUE(resultado.ReturnDataset());
    // A reference into lido, which therefore has to stay alive for the rest of the test.
    const soap::XmlDocument& schema = resultado.ReturnDataset()->schema();
    ASSERT_FALSE(schema.isEmpty());

    // The document stands alone: its root is xs:schema and "xs:int" still names XML Schema's int.
    QXmlStreamReader documento(schema.xml());
    ASSERT_TRUE(documento.readNextStartElement());
    EXPECT_EQ(documento.namespaceUri().toString(), soap::xsdNamespace);
    EXPECT_EQ(documento.name().toString(), "schema");
    QString xs;
    // In the reply the prefix is declared two levels above the schema, so the reader must copy the
    // declaration to the new root. Parsing alone would not show its loss, because "xs:int" is an
    // attribute value that an XML parser does not resolve.
    for (const auto& d : documento.namespaceDeclarations())
        if (d.prefix() == u"xs") xs = d.namespaceUri().toString();
    EXPECT_EQ(xs, soap::xsdNamespace);
    while (!documento.atEnd()) documento.readNext();
    EXPECT_FALSE(documento.hasError()) << documento.errorString().toStdString();
    EXPECT_TRUE(schema.xml().contains(u"IsDataSet=\"true\""));

    // Written again, it is the same element, and reads back unchanged.
    const QByteArray escrito = soap::Writer::element(escopo, resultado);
    const auto relido = soap::Reader::element(escopo, escrito, sivira::sgrAdicionarProgramacaoResult::staticTypeInfo());
    ASSERT_TRUE(relido);
    // Elements and attributes by namespace; the prefixes declared differ with the surroundings.
    const auto conteudo = [](const QString& xml) {
        // Flattens a document into a list with one entry per element and one per attribute, each
        // with its namespace. Declarations are not listed, so two texts with different prefixes
        // can still compare equal.
        QStringList nos;
        QXmlStreamReader r(xml);
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement) {
                nos << r.namespaceUri().toString() + u'#' + r.name().toString();
                for (const auto& a : r.attributes())
                    nos << u'@' + a.namespaceUri().toString() + u'#' + a.name().toString() + u'=' +
                               a.value().toString();
            }
        return nos;
    };
    EXPECT_EQ(
        conteudo(static_cast<const sivira::sgrAdicionarProgramacaoResult&>(*relido).ReturnDataset()->schema().xml()),
        conteudo(schema.xml()));
    // Five elements and six attributes: id on the schema, two on the outer element and three on
    // the inner one. The count also rules out that two empty lists were compared above.
    EXPECT_EQ(conteudo(schema.xml()).size(), 11);
    const auto no = le(escrito);
    ASSERT_TRUE(no);
    // Found by local name, whatever prefix the writer chose.
    const No& elemento = no->filho(QStringLiteral("ReturnDataset")).filho(QStringLiteral("schema"));
    EXPECT_EQ(elemento.atributo(QStringLiteral("id")), "NewDataSet");
    EXPECT_EQ(filhos(elemento), QStringList{"element"});
}

TEST_F(MonitoramentoFixture, RegistrationRunsOnceWithEachContractsOptions) {
    integracoes::RegistrarContratosIntegracao();
    const soap::UnitScope& atmScope = atm::U_ATMWebSvrScope();
    // The number of registration calls after the first run; a second run must not add to it.
    // Another test may have registered already, which does not affect the comparison.
    const qsizetype chamadas = atmScope.calls().size();
    integracoes::RegistrarContratosIntegracao();
    EXPECT_EQ(atmScope.calls().size(), chamadas);

    const soap::ResolvedInterface* atmPort = atmScope.interfaces().find(atm::ATMWebSvrPortType::staticInterfaceInfo());
    ASSERT_NE(atmPort, nullptr);
    EXPECT_EQ(atmPort->encoding, "ISO-8859-1");
    EXPECT_EQ(atmPort->invokeOptions, unsigned(soap::ioDefault));  // rpc
    // Returns a reference into the port's own list, so the port must outlive it. An unknown name
    // throws and fails the test with that name.
    const auto operacao = [](const soap::ResolvedInterface& p, const char* nome) -> const soap::ResolvedOperation& {
        for (const auto& op : p.operations)
            if (op.name == QLatin1String(nome)) return op;
        throw std::logic_error(nome);
    };
    EXPECT_EQ(operacao(*atmPort, "averbaNFe").soapAction, "urn:ATMWebSvr#averbaNFe");
    const auto& averba = operacao(*atmPort, "averbaATM");
    ASSERT_EQ(averba.members.size(), 49u);
    // Positions 3 and 48 are checked as well as the count, because in a list of 49 parameters a
    // swap would not change the total.
    EXPECT_EQ(averba.members[3].name, "Serie");
    EXPECT_EQ(averba.members[48].name, "TipoDeViagem");

    // The local pointer has the same name as the namespace. This still compiles because the name
    // before :: is looked up among namespaces and types only; the same holds for sivira below.
    const auto* rotas =
        rotas::U_VisiLogRotasScope().interfaces().find(rotas::VisiLog_Rotas_PRO_WSSoap::staticInterfaceInfo());
    ASSERT_NE(rotas, nullptr);
    EXPECT_EQ(operacao(*rotas, "getRotas").soapAction, "http://tempuri.org/getRotas");
    // This port uses document style, whereas the first one has the default options, that is rpc.
    EXPECT_EQ(rotas->invokeOptions, unsigned(soap::ioDocument));

    const auto* pam = pamcard::WS_PamCardScope().interfaces().find(pamcard::WSTransacional::staticInterfaceInfo());
    ASSERT_NE(pam, nullptr);
    const auto& execute = operacao(*pam, "execute");
    // This contract has an empty SOAPAction, a result element named return whose items are called
    // fields, and no encoding of its own.
    EXPECT_TRUE(execute.soapAction.isEmpty());
    EXPECT_EQ(execute.returnName, "return");
    EXPECT_EQ(execute.result.itemName, "fields");
    EXPECT_TRUE(pam->encoding.isEmpty());

    const auto* sivira =
        sivira::U_SiviraFullScope().interfaces().find(sivira::SiviraFullWebServiceSoap::staticInterfaceInfo());
    ASSERT_NE(sivira, nullptr);
    EXPECT_EQ(sivira->ns, kNs);
    EXPECT_EQ(sivira->operations.size(), 27u);
}

TEST_F(MonitoramentoFixture, TheTabFollowsTheLoadsState) {
    // The tab shows only when both flags are false and the company has a settings row with
    // monitoring on; the fixture has a row for company 1 alone.
    EXPECT_TRUE(monitoramento::AbaVisivel(1, false, false));
    EXPECT_FALSE(monitoramento::AbaVisivel(1, true, false));
    EXPECT_FALSE(monitoramento::AbaVisivel(1, false, true));
    EXPECT_FALSE(monitoramento::AbaVisivel(2, false, false));  // no settings row

    // One row per state of the load: which buttons are enabled, the colour of the state and
    // whether the protocol can be edited.
    struct Linha {
        const char* status;
        bool enviar, marcar, cancelar, envio, retorno;
        unsigned cor;
        bool editavel;
    };
    using namespace monitoramento;
    // Only P allows sending and marking, and only M, a load marked by hand, leaves the protocol
    // open for editing. An empty state gives the same result as A. After C just the two exports
    // remain.
    const std::vector<Linha> tabela = {{"P", true, true, false, true, false, corAzulMarinho, false},
                                       {"C", false, false, false, true, true, corVermelha, false},
                                       {"M", false, false, true, true, true, corVerde, true},
                                       {"A", false, false, true, true, true, corVerde, false},
                                       {"", false, false, true, true, true, corVerde, false}};
    for (const Linha& l : tabela) {
        SCOPED_TRACE(l.status);
        const Botoes b = BotoesPorStatus(l.status);
        EXPECT_EQ(b.enviar, l.enviar);
        EXPECT_EQ(b.marcarEnviado, l.marcar);
        EXPECT_EQ(b.cancelar, l.cancelar);
        EXPECT_EQ(b.exportarEnvio, l.envio);
        EXPECT_EQ(b.exportarRetorno, l.retorno);
        EXPECT_EQ(b.corStatus, l.cor);
        EXPECT_EQ(b.protocoloEditavel, l.editavel);
    }
}

// Walks through the obstacles in the order in which the routine checks them, orders without an
// invoice, invoices still pending, a failing service, and ends with an accepted send.
TEST_F(MonitoramentoFixture, TheTabsSendNamesPendingOrdersAndStoresAFailedExchange) {
    forms::Panel painel(nullptr, nullptr, "painel");
    // Declared after the panel, so it is destroyed first, while its parent still exists.
    forms::RichEdit log(&painel, &painel, "log");
    // An order without an invoice. It is named in the log, the result is empty and no request
    // leaves.
    pedido(8004, 900, 4, 0, 0, 0);
    EXPECT_FALSE(monitoramento::Envia(&log, 1, 900));
    EXPECT_NE(log.text().find("Pedidos pendentes: 8004"), std::string::npos);
    EXPECT_EQ(log.lineColor(log.lineCount() - 1), monitoramento::corVermelha);
    EXPECT_TRUE(vistos.empty());

    // The pending order has to go first, otherwise the check of the invoices would not be reached.
    run("DELETE ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 8004");
    // An invoice without a state counts as pending and is reported by its number, 51003, not by
    // its id.
    run("UPDATE ORVEX_MAT.NOTA_SAIDA SET SITUACAO = NULL WHERE SEQUENCIAL_NOTA_SAIDA = 1003");
    log.clear();
    EXPECT_FALSE(monitoramento::Envia(&log, 1, 900));
    EXPECT_NE(log.text().find("Notas Fiscais pendentes: 51003"), std::string::npos);

    run("UPDATE ORVEX_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = 1003");
    resposta.status = 500;
    resposta.body = falhaSoap("Fora do ar");
    log.clear();
    EXPECT_FALSE(monitoramento::Envia(&log, 1, 900));
    EXPECT_EQ(log.line(log.lineCount() - 1), "Erro: Falha no envio do XML. Erro: Fora do ar");
    EXPECT_FALSE(
        texto("SELECT XML_ENVIO_MONITORAMENTO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 900").empty());
    // A failed exchange leaves both texts on the load, with the reply as it was received.
    EXPECT_EQ(texto("SELECT XML_RETORNO_MONITORAMENTO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 900"),
              falhaSoap("Fora do ar").toStdString());

    resposta.status = 200;
    resposta.body = respostaSoap("ImportarViagem", "<Id>5</Id><Mensagem>Viagem importada</Mensagem>");
    // On success the new state, label and protocol come back to the caller as one value; an empty
    // result means that there is nothing to apply.
    const auto marcacao = monitoramento::Envia(&log, 1, 900);
    ASSERT_TRUE(marcacao);
    EXPECT_EQ(marcacao->status, "A");
    EXPECT_EQ(marcacao->situacaoIntegracao, "Integrado");
    EXPECT_EQ(marcacao->protocolo, 5);
    EXPECT_EQ(log.line(log.lineCount() - 1), "5 - Viagem importada");
}

TEST_F(MonitoramentoFixture, TheTabsMarkAndCancelLeaveTheirLastLineForAfterTheSave) {
    forms::Panel painel(nullptr, nullptr, "painel");
    forms::RichEdit log(&painel, &painel, "log");
    // Marking by hand contacts no service and writes nothing to the log. The closing line is
    // returned in linhaConclusao for the caller to add once the load has been saved.
    const auto marcado = monitoramento::MarcaEnviado(&log, 4711);
    EXPECT_EQ(marcado.status, "M");
    EXPECT_EQ(marcado.situacaoIntegracao, "Enviado Manualmente");
    EXPECT_EQ(marcado.protocolo, 4711);
    EXPECT_EQ(marcado.usuario, "BRUNO");
    EXPECT_EQ(marcado.linhaConclusao, "Romaneio Integrado!");
    EXPECT_EQ(log.lineCount(), 0);

    resposta.body = respostaSoap("CancelarViagem", "<Id>0</Id><Mensagem>Viagem em rota</Mensagem>");
    // A refusal is the opposite case: with nothing to save, its line goes to the log at once, in
    // red, and the result is empty.
    EXPECT_FALSE(monitoramento::Cancela(&log, 1, 900, 4711));
    EXPECT_EQ(log.line(log.lineCount() - 1), "0 - Viagem em rota");
    EXPECT_EQ(log.lineColor(log.lineCount() - 1), monitoramento::corVermelha);
    ASSERT_EQ(vistos.size(), 1u);
    // The protocol and the load number both travel in the request; each is matched as the whole
    // text of an element.
    EXPECT_TRUE(vistos[0].body.contains(">4711</")) << vistos[0].body.toStdString();
    EXPECT_TRUE(vistos[0].body.contains(">900</"));

    resposta.body = respostaSoap("CancelarViagem", "<Id>3</Id><Mensagem>Cancelada</Mensagem>");
    const auto cancelado = monitoramento::Cancela(&log, 1, 900, 4711);
    ASSERT_TRUE(cancelado);
    EXPECT_EQ(cancelado->status, "C");
    EXPECT_EQ(cancelado->situacaoIntegracao, "Cancelado");
    EXPECT_EQ(cancelado->linhaConclusao, "Integração Viagem Cancelada! 3 - Cancelada");
    // The load itself is written by the form, in its own save.
    EXPECT_EQ(texto("SELECT STATUS_MONITORAMENTO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 900"), "P");
}

TEST_F(MonitoramentoFixture, ExportsWriteTheStoredOrRebuiltRequestAndTheTimerAddsDots) {
    forms::Panel painel(nullptr, nullptr, "painel");
    forms::RichEdit log(&painel, &painel, "log");
    EXPECT_EQ(monitoramento::NomeArquivoEnvio(900), "XMLViagemRavex-Identificador(900)");
    EXPECT_EQ(monitoramento::NomeArquivoRetorno(900), "XMLRetornoViagemRavex-Identificador(900)");
    QTemporaryDir dir;
    const std::string arquivo = (dir.path() + "/envio.xml").toStdString();
    // Stores a recognisable text as the load's request, so that the first export can be told from
    // a rebuilt one.
    GravaXMLMonitoramento("<guardado/>", false, 900);
    std::vector<bool> timer;
    // The first callback answers whether the request is to be built anew. False exports the stored
    // text. The second is told when the timer starts and stops and, as the next call shows, may be
    // null.
    monitoramento::ExportaEnvio(
        &log, 1, 900, "P", arquivo, [] { return false; }, [&](bool on) { timer.push_back(on); });
    QFile f(QString::fromStdString(arquivo));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file ends with a line break that the stored text does not have.
    EXPECT_EQ(f.readAll(), "<guardado/>\r\n");
    f.close();
    EXPECT_EQ(timer, (std::vector<bool>{true, false}));
    EXPECT_EQ(log.line(log.lineCount() - 1), "Arquivo XML da Viagem gerado com sucesso! " + arquivo);

    monitoramento::ExportaEnvio(
        &log, 1, 900, "P", arquivo, [] { return true; }, nullptr);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // With the answer true the trip is built from the load again, and as the read below shows, it
    // also replaces the stored text.
    EXPECT_TRUE(f.readAll().contains("<Identificador>900</Identificador>"));
    f.close();
    std::string guardado;
    RetornaXMLMonitoramento(false, guardado, 900);
    EXPECT_NE(guardado.find("<Identificador>900</Identificador>"), std::string::npos);

    log.clear();
    // No reply has been stored yet, so the export returns false and the log names the suggested
    // file x.xml rather than the name the callback would give.
    EXPECT_FALSE(monitoramento::ExportaRetorno(
        &log, 900, "x.xml", [] { return std::string("nunca"); }, nullptr));
    EXPECT_EQ(log.line(0), "Não foi localizado o Arquivo de Retorno! x.xml");

    log.clear();
    int contador = 0;
    // The counter is passed by reference and grows with each step, so the second step adds a line
    // with two dots.
    monitoramento::PassoTimer(&log, contador, 1000);
    monitoramento::PassoTimer(&log, contador, 1000);
    EXPECT_EQ(log.line(0), ".");
    EXPECT_EQ(log.line(1), "..");
}

TEST_F(MonitoramentoFixture, TheProtocolDialogTakesWholeNumbersUpTo2147483647) {
    struct Caso {
        const char* texto;
        std::optional<int> aceito;
        std::string mensagem;
    };
    // 2147483648 is one more than the largest 32-bit int and gets a message of its own. Zero and a
    // negative number are accepted, so the sign is not counted as a wrong character.
    const std::vector<Caso> casos = {
        {"", {}, "Atenção! É necessário informar o número do protocolo."},
        {"12a", {}, "O número do protocolo deverá conter apenas caracteres numéricos."},
        {"2147483648", {}, "O número do protocolo não poderá ser maior que o valor 2147483647."},
        {"2147483647", 2147483647, ""},
        {"0", 0, ""},
        {"-15", -15, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // A new script per case, so the message count below belongs to this case alone.
        forms::testing::ScriptedUi ui;
        TF_RomaneioDetalheMonitoramento dialogo(nullptr);
        // A start value that no case enters; it shows whether the dialog wrote its result.
        dialogo.numeroProtocolo = 42;
        ui.onModal([&](forms::Form&) {
            dialogo.edtProtocolo->setText(c.texto);
            dialogo.B_Confirmar->click();
        });
        // A refused text leaves the dialog open. The answer to its message and a second step that
        // presses B_Sair are therefore queued too, before showModal starts to block.
        if (!c.aceito) {
            ui.answer(forms::mrOk);
            ui.onModal([&](forms::Form&) { dialogo.B_Sair->click(); });
        }
        const forms::ModalResult r = dialogo.showModal();
        if (c.aceito) {
            EXPECT_EQ(r, forms::mrOk);
            EXPECT_EQ(dialogo.numeroProtocolo, *c.aceito);
        } else {
            EXPECT_EQ(r, forms::mrCancel);
            EXPECT_EQ(dialogo.numeroProtocolo, 42);  // a cancelled dialog changes nothing
            ASSERT_EQ(ui.messages().size(), 1u);
            EXPECT_EQ(ui.messages()[0].text, c.mensagem);
        }
    }
}

// Draws the protocol dialog and a progress log when ORVEX_SCREENS names a folder.
TEST_F(MonitoramentoFixture, DrawsTheProtocolDialogAndTheProgressLog) {
    TF_RomaneioDetalheMonitoramento dialogo(nullptr);
    // The dialog is drawn without being shown, so its show handler is called by hand to prepare
    // it.
    dialogo.FormShow(&dialogo);
    dialogo.edtProtocolo->setText("4711");
    forms::testing::checkLayout(dialogo, "monitoramento_protocolo.png");

    forms::Panel painel(nullptr, nullptr, "painel");
    painel.setBounds(0, 0, 640, 260);
    forms::RichEdit log(&painel, &painel, "log");
    log.setBounds(0, 0, 640, 260);
    // The order without an invoice makes the first send fail and fills the log with the pending
    // notice. Once it is deleted the second send succeeds, so the picture holds both outcomes and
    // a timer line.
    pedido(8004, 900, 4, 0, 0, 0);
    monitoramento::Envia(&log, 1, 900);
    run("DELETE ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 8004");
    monitoramento::Envia(&log, 1, 900);
    int contador = 0;
    monitoramento::PassoTimer(&log, contador, 1000);
    forms::testing::checkLayout(painel, "monitoramento_log.png");
}

// The demo loads: company 1 has monitoring on and no service address.
class MonitoramentoDemo : public testing::Test, private WithQtApplication {
protected:
    // Builds the demo database as its owner, runs the monitoring script on top and opens a second
    // connection as the first demo user, which the tests work through.
    void SetUp() override {
        erp::registerPackages();
        oracle::registerDriver();
        // Gives each test its own database name; two tests with the same shared in-memory name
        // could meet in one database.
        static int counter = 0;
        const std::string uri = "file:monit_demo_" + std::to_string(counter++) + "?mode=memory&cache=shared";
        owner = oracle::openOwner(uri);
        erp::demo::createDemoDatabase(*owner, "role-secret", "user-secret");
        const std::string user = erp::demo::demoUsers().at(0);
        session = oracle::openEmbedded({uri, user, "user-secret"});
        database.setDriverName("ORACLE");
        database.setParams({"SERVER NAME=" + uri, "USER NAME=" + user, "PASSWORD=user-secret"});
        // The database object works through the session that the fixture owns; TearDown takes the
        // pointer away again before the session is destroyed.
        database.setHandle(session.get());
        std::vector<db::BoundParam> none;
        QFile script(QStringLiteral(ORVEX_MONIT_DEMO));
        // A failed ASSERT in SetUp makes googletest skip the test body, so no test runs without
        // the script's rows.
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        for (const std::string& statement : erp::splitSqlScript(script.readAll().toStdString()))
            owner->execute(statement, none);
        // The company is chosen in the session itself, so this must run on the connection that the
        // tests use and not on the owner's.
        session->execute("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;", none);
    }
    void TearDown() override { database.setHandle(nullptr); }

    // Members are destroyed in reverse order: database, session and last the owner, whose
    // connection keeps the in-memory database alive until then.
    std::unique_ptr<db::SqlSession> owner;
    std::unique_ptr<db::SqlSession> session;
    db::Database database{"Data_Base"};
};

TEST_F(MonitoramentoDemo, DemoLoadsShowEachCaseOfTheTab) {
    sivira::Viagem viagem;
    MontaViagemRomaneio(viagem, 900);
    ASSERT_EQ(viagem.Entregas().size(), 2u);
    EXPECT_EQ(viagem.Entregas()[0]->NotasFiscais().size(), 2u);
    // A whole amount keeps its one decimal place.
    EXPECT_EQ(viagem.Valor()->text(), "4507.0");
    sivira::Viagem transbordo;
    MontaViagemRomaneio(transbordo, 901);
    ASSERT_EQ(transbordo.Entregas().size(), 1u);
    // Load 901 is sent with the invoice of its single delivery, 18004.
    EXPECT_EQ(transbordo.Entregas()[0]->NotasFiscais()[0]->Numero(), "18004");

    forms::Panel painel(nullptr, nullptr, "painel");
    painel.setBounds(0, 0, 640, 220);
    forms::RichEdit log(&painel, &painel, "log");
    log.setBounds(0, 0, 640, 220);
    // Load 903 stops at its pending invoice before the settings matter. Load 900 passes that check
    // and then fails because the demo company has no service address.
    EXPECT_FALSE(monitoramento::Envia(&log, 1, 903));
    EXPECT_NE(log.text().find("Notas Fiscais pendentes: 18005"), std::string::npos);
    EXPECT_FALSE(monitoramento::Envia(&log, 1, 900));
    EXPECT_EQ(log.line(log.lineCount() - 1), "Erro: URL do webservice não está parametrizado!");
    EXPECT_TRUE(monitoramento::AbaVisivel(1, false, false));
    forms::testing::checkLayout(painel, "monitoramento_demo.png");
}

}  // namespace
}  // namespace integrations::test
