// The cargo-traceability integration: the message text, its build from
// production and slaughter data (local, through a database link, deboned
// again), storage, export, transmission through DLLSafeTrace.so against a
// loopback service, and the routines behind the load form's tab.
#include "integrations/SafeTraceMensagem.h"
#include "integrations/U_IntegracaoSafeTrace.h"
#include "integrations/U_LeitorCarnes.h"
#include "integrations/U_RegistroContratos.h"

#include "erp/Packages.h"
#include "erp/Schema.h"
#include "erp/demo/DemoData.h"
#include "host/InstallationSettings.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/oracle/Embedded.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace safetrace;

// ------------------------------------------------------------------ the text

std::unique_ptr<pedido> pedidoComUmaCaixa() {
    // Fills an order by hand, without a database. Two things in the expected text are not set here
    // and come from the types themselves: siglaWebService, and codigoArquivo, which is 1 for an
    // entrada and 2 for a caixa.
    auto p = std::make_unique<pedido>();
    p->tipoProteina = "BOVINO";
    p->numeroPedido = "101";
    p->emailRetorno = "rastreio@frigo.com.br";
    p->sifFrigorifico = "1234";
    auto e = std::make_unique<entrada>();
    e->numeroPedido = "900";
    e->dataAbate = "2024-03-05 14:30:00 UTC";
    e->loteAbate = "7";
    e->sequencialAbateLote = "12";
    e->sexo = "M";
    e->idBanda = "1";
    e->qtdeDentes = 4;
    e->acabamento = "Mediana";
    // The weight is stored as finished text: 1234.5 becomes "1,234.500" here, and the serializer
    // writes it unchanged.
    e->pesoCarcacaQuente = PesoSafeTrace(1234.5);
    e->dataDesossa = "2024-03-06 08:00:00 UTC";
    e->loteDesossa = "31";
    e->nomeQuarto = "Traseiro";
    e->sifFrigorifico = "1234";
    // The ampersand is there to show escaping: it must come out as &amp; in the XML.
    e->razaosocialFrigorifico = "Frigo A & B";
    // Tax numbers are integers without punctuation. Fourteen digits do not fit in 32 bits, so the
    // field has to be a 64-bit one.
    e->cnpjFrigorifico = 99888777000166;
    e->ufFrigorifico = "MT";
    e->municipioFrigorifico = "Cuiabá";
    e->nomePropriedade = "Fazenda Boa Vista";
    e->razaoSocialPropriedade = "João Pecuarista";
    e->cnpjPropriedade = 12345678909;
    e->ufPropriedade = "MT";
    e->nirfPropriedade = "NIRF1";
    e->municipioPropriedade = "Sinop";
    e->latitudePropriedade = "-11.86";
    e->longitudePropriedade = "-55.50";
    e->CAR = "MT-123";
    e->codPropriedade = "3";
    e->nfPropriedade = "552";
    e->GTA = "8001";
    e->sifDesossa = "1234";
    std::vector<std::unique_ptr<entrada>> entradas;
    entradas.push_back(std::move(e));
    // The order takes ownership of the vector and its rows. Calling the setter also marks the
    // array as present, which decides whether its element is written at all.
    p->setEntradas(std::move(entradas));
    auto c = std::make_unique<caixa>();
    c->numeroPedido = "101";
    c->codigoProduto = 7891234567895;
    c->nomeProduto = "Picanha";
    c->pesoLiquidoProduto = PesoSafeTrace(0.5);
    c->idCaixa = "CX1";
    c->dataDesossa = "2024-03-06 09:15:00 UTC";
    // A new caixa already owns its loteDesossa, so inter can be assigned without creating the
    // object first.
    c->loteDesossa->inter = "2024-03-05 UTC";
    c->sifFrigorifico = "1234";
    c->numeroNota = "5001";
    c->palete = "77";
    c->cnpjDestino = 11222333000144;
    std::vector<std::unique_ptr<caixa>> caixas;
    caixas.push_back(std::move(c));
    p->setCaixas(std::move(caixas));
    return p;
}

// The text has one line break, after the declaration, and no indentation. Elements follow a fixed
// order, accented letters stay as they are, and an ampersand is escaped. A change to the order or
// the spacing in the serializer shows up as a mismatch here.
const char* const kPedidoComUmaCaixa =
    "<?xml version=\"1.0\"?>\n"
    "<pedido><tipoProteina>BOVINO</tipoProteina><numeroPedido>101</numeroPedido>"
    "<emailRetorno>rastreio@frigo.com.br</emailRetorno><sifFrigorifico>1234</sifFrigorifico>"
    "<siglaWebService>SAFETRACE</siglaWebService><entradas><entrada><codigoArquivo>1</codigoArquivo>"
    "<numeroPedido>900</numeroPedido><dataAbate>2024-03-05 14:30:00 UTC</dataAbate><loteAbate>7</loteAbate>"
    "<sequencialAbateLote>12</sequencialAbateLote><sexo>M</sexo><idBanda>1</idBanda><qtdeDentes>4</qtdeDentes>"
    "<acabamento>Mediana</acabamento><pesoCarcacaQuente>1,234.500</pesoCarcacaQuente>"
    "<dataDesossa>2024-03-06 08:00:00 UTC</dataDesossa><loteDesossa>31</loteDesossa><nomeQuarto>Traseiro</nomeQuarto>"
    "<sifFrigorifico>1234</sifFrigorifico><razaosocialFrigorifico>Frigo A &amp; B</razaosocialFrigorifico>"
    "<cnpjFrigorifico>99888777000166</cnpjFrigorifico><ufFrigorifico>MT</ufFrigorifico>"
    "<municipioFrigorifico>Cuiabá</municipioFrigorifico><nomePropriedade>Fazenda Boa Vista</nomePropriedade>"
    "<razaoSocialPropriedade>João Pecuarista</razaoSocialPropriedade><cnpjPropriedade>12345678909</cnpjPropriedade>"
    "<ufPropriedade>MT</ufPropriedade><nirfPropriedade>NIRF1</nirfPropriedade>"
    "<municipioPropriedade>Sinop</municipioPropriedade><latitudePropriedade>-11.86</latitudePropriedade>"
    "<longitudePropriedade>-55.50</longitudePropriedade><CAR>MT-123</CAR><codPropriedade>3</codPropriedade>"
    "<nfPropriedade>552</nfPropriedade><GTA>8001</GTA><sifDesossa>1234</sifDesossa></entrada></entradas>"
    "<caixas><caixa><codigoArquivo>2</codigoArquivo><numeroPedido>101</numeroPedido>"
    "<codigoProduto>7891234567895</codigoProduto><nomeProduto>Picanha</nomeProduto>"
    "<pesoLiquidoProduto>0.500</pesoLiquidoProduto><idCaixa>CX1</idCaixa>"
    "<dataDesossa>2024-03-06 09:15:00 UTC</dataDesossa><loteDesossa><inter>2024-03-05 UTC</inter></loteDesossa>"
    "<sifFrigorifico>1234</sifFrigorifico><numeroNota>5001</numeroNota><palete>77</palete>"
    "<cnpjDestino>11222333000144</cnpjDestino></caixa></caixas></pedido>";

// The whole text is compared, not parsed, so that a difference in whitespace, element order or
// number format also fails.
TEST(SafeTraceMessageText, OrderWithOneBoxByteForByte) {
    std::string xml;
    GeraXMLSafeTrace(*pedidoComUmaCaixa(), {}, xml);
    EXPECT_EQ(xml, kPedidoComUmaCaixa);
}

// A load wraps its orders in pedidos under a single declaration. The second order has its arrays
// set but empty, which gives <entradas/> and <caixas/>, and its unset strings give empty elements
// such as <tipoProteina/>.
TEST(SafeTraceMessageText, LoadTextOpensWithDeclarationAndPedidos) {
    romaneio r;
    std::vector<std::unique_ptr<pedido>> pedidos;
    pedidos.push_back(pedidoComUmaCaixa());
    auto vazio = std::make_unique<pedido>();
    vazio->numeroPedido = "102";
    vazio->setEntradas({});
    vazio->setCaixas({});
    pedidos.push_back(std::move(vazio));
    r.setPedidos(std::move(pedidos));
    std::string xml;
    GeraXMLSafeTrace(r, {}, xml);
    // Drops the 22 characters of the declaration and its line break, since inside a load the
    // order's text appears without them.
    const std::string pedido1 = std::string(kPedidoComUmaCaixa).substr(std::string("<?xml version=\"1.0\"?>\n").size());
    EXPECT_EQ(xml, "<?xml version=\"1.0\"?>\n<pedidos>" + pedido1 +
                       "<pedido><tipoProteina/><numeroPedido>102</numeroPedido><emailRetorno/><sifFrigorifico/>"
                       "<siglaWebService>SAFETRACE</siglaWebService><entradas/><caixas/></pedido></pedidos>");
}

// Counterpart of the empty arrays above: when setEntradas and setCaixas were not called, neither
// element appears, while unset strings still give empty elements.
TEST(SafeTraceMessageText, ArraysNotSetAreLeftOutAndInterMayBeEmpty) {
    pedido p;
    p.numeroPedido = "7";
    std::string xml;
    GeraXMLSafeTrace(p, {}, xml);
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\"?>\n<pedido><tipoProteina/><numeroPedido>7</numeroPedido><emailRetorno/>"
              "<sifFrigorifico/><siglaWebService>SAFETRACE</siglaWebService></pedido>");
    // Serializes a box on its own into a bare document, to show that a fresh box already writes
    // its nested loteDesossa with an empty inter.
    NoXML no;
    caixa c;
    SerializaSafeTrace(no, c);
    EXPECT_NE(no.texto().find("<loteDesossa><inter/></loteDesossa>"), std::string::npos);
}

TEST(SafeTraceMessageText, WeightsAsTheDatabaseWritesThem) {
    // The format is nine characters wide with three decimals and a comma for thousands. 9999.9994
    // rounds to 9,999.999 and just fits; 10000 would need ten characters, 10,000.000, and so
    // becomes nine # signs instead of failing.
    const std::pair<double, const char*> casos[] = {{1234.5, "1,234.500"},    {0.5, "0.500"},       {0, "0.000"},
                                                    {9999.9994, "9,999.999"}, {10000, "#########"}, {-1, "-1.000"}};
    for (const auto& [peso, esperado] : casos) EXPECT_EQ(PesoSafeTrace(peso), esperado) << peso;
}

// The second argument may name a file or an existing folder. The text comes back through the third
// argument in either case.
TEST(SafeTraceMessageText, SavedToTheNamedFileOrIntoTheNamedFolder) {
    QTemporaryDir dir;
    std::string xml;
    const std::string arquivo = dir.filePath("um.xml").toStdString();
    GeraXMLSafeTrace(*pedidoComUmaCaixa(), arquivo, xml);
    // Binary mode keeps the bytes as stored. The saved file equals the text exactly, with no line
    // break added at the end, unlike the files written by the export.
    std::ifstream f(arquivo, std::ios::binary);
    std::stringstream lido;
    lido << f.rdbuf();
    EXPECT_EQ(lido.str(), xml);
    // Given a folder, the function picks the file name itself: XMLEnvioSafeTrace.xml.
    GeraXMLSafeTrace(*pedidoComUmaCaixa(), dir.path().toStdString(), xml);
    EXPECT_TRUE(QFile::exists(dir.filePath("XMLEnvioSafeTrace.xml")));
    // A folder that does not exist: nothing is saved, the text is still made.
    GeraXMLSafeTrace(*pedidoComUmaCaixa(), dir.filePath("nao/existe.xml").toStdString(), xml);
    EXPECT_EQ(xml, kPedidoComUmaCaixa);
}

// ------------------------------------------------------------- the contract

TEST(SafeTraceContract, RegisteredWithTheNamespaceOfTheSettings) {
    QTemporaryDir config;
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // after the setenv that follows.
    const std::string saved = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1);
    // The file has to exist before the registration below, which takes the namespace from it.
    // Since later registrations change nothing, writing it afterwards would have no effect.
    settings::writeSettingsFile({{"safetrace/namespace", "http://rastreio.example.net/ws/"}});
    integracoes::RegistrarContratosIntegracao();
    integracoes::RegistrarContratosIntegracao();  // once per load: later calls do nothing
    // The environment is put back before the checks, because a failing ASSERT returns from the
    // test at once and would skip a restore placed at the end.
    if (saved.empty()) unsetenv("XDG_CONFIG_HOME");
    else setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    const soap::ResolvedInterface* port =
        leitorcarnes::U_LeitorCarnesScope().interfaces().find(leitorcarnes::LeitorCarnesWS::staticInterfaceInfo());
    // A failed lookup must stop the test here, since the lines below dereference the pointer.
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->ns, QStringLiteral("http://rastreio.example.net/ws/"));
    EXPECT_EQ(port->encoding, QStringLiteral("UTF-8"));
    EXPECT_TRUE(port->soapActionTemplate.isEmpty());
    // Masking tests just the document bit, so other options may be set alongside it without
    // failing the check.
    EXPECT_EQ(port->invokeOptions & soap::ioDocument, unsigned(soap::ioDocument));
    ASSERT_EQ(port->operations.size(), 1u);
    EXPECT_EQ(port->operations[0].name, QStringLiteral("xml"));
}

// The demo load 950: three tracked orders, one of a branch taking part
// through its head office, one without boxes.
TEST(SafeTraceDemo, LoadWithThreeTrackedOrders) {
    // This test uses no fixture, so it performs the application, package and driver setup itself,
    // in the order in which the fixture does it.
    forms::testing::ensureQtApplication();
    erp::registerPackages();
    oracle::registerDriver();
    const std::string uri = "file:safetrace_demo?mode=memory&cache=shared";
    // Declared before database so that it is destroyed after it and the owner connection stays
    // open for the whole test.
    auto owner = oracle::openOwner(uri);
    erp::demo::createDemoDatabase(*owner, "Papel-Secreto1", "Senha-Mista9");
    db::Database database{"Data_Base"};
    database.setDriverName("ORACLE");
    database.setParams({"SERVER NAME=" + uri, "USER NAME=BRUNO", "PASSWORD=Senha-Mista9"});
    // Logs in through the Database object with its own parameters, unlike the fixture, which hands
    // it a session that is already open.
    database.open();
    EXPECT_TRUE(RomaneioPossuiSafeTrace(2, 950));
    // Order 0 asks for all tracked orders of the load; a number other than 0 asks for that order
    // alone.
    const auto m = GeraDadosSafeTrace(0, 950);
    ASSERT_EQ(m->pedidos().size(), 3u);
    EXPECT_EQ(m->pedidos()[0]->caixas().size(), 2u);
    EXPECT_EQ(m->pedidos()[0]->entradas().size(), 2u);
    EXPECT_EQ(m->pedidos()[0]->tipoProteina, "BOVINO");
    EXPECT_EQ(m->pedidos()[1]->caixas().size(), 1u);
    // The order without boxes still appears in the message, with an empty box list.
    EXPECT_EQ(m->pedidos()[2]->numeroPedido, "8503");
    EXPECT_TRUE(m->pedidos()[2]->caixas().empty());
    EXPECT_EQ(m->pedidos()[0]->caixas()[0]->numeroNota, "85001");
    // The owner named by the property itself.
    EXPECT_EQ(m->pedidos()[0]->entradas()[0]->razaoSocialPropriedade, "ANTÔNIO CARLOS PECUÁRIA");
    EXPECT_EQ(m->pedidos()[0]->entradas()[0]->cnpjPropriedade, 52998224725);
    database.close();
}

// ------------------------------------------------------------- the database

struct WithQtApplication {
    // As a base class this runs before the fixture's members are constructed, so the application
    // exists when the servico member starts up.
    WithQtApplication() { forms::testing::ensureQtApplication(); }
};

// Shared by the database-backed tests below; the using aliases only give groups of tests their own
// suite names. SetUp builds company 1 with load 5 and its orders 101 to 104, one slaughtered
// animal as origin, and a service that records each request and accepts it unless falharPedido
// says otherwise. Orders start without boxes: a test adds them with novaCaixa, then calls the
// functions under test, which reach the data through the Database object.
class SafeTrace : public testing::Test, private WithQtApplication {
protected:
    void SetUp() override {
        erp::registerPackages();
        oracle::registerDriver();
        // The counter is shared by all the aliased suites because they are one class, so no two
        // tests in a run get the same database name.
        static int counter = 0;
        const std::string n = std::to_string(counter++);
        uri = "file:safetrace_" + n + "?mode=memory&cache=shared";
        owner = oracle::openOwner(uri);
        erp::createSchema(*owner);
        oracle::createUser(*owner, "BRUNO", "senha-bruno");
        oracle::createRole(*owner, "ORVEX_USER", "Papel-Secreto1");
        savedRole_ = std::getenv("ORVEX_ROLE_PASSWORD") ? std::getenv("ORVEX_ROLE_PASSWORD") : "";
        // Same password as the role created above; TearDown restores the former value.
        setenv("ORVEX_ROLE_PASSWORD", "Papel-Secreto1", 1);
        savedConfig_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
        setenv("XDG_CONFIG_HOME", config_.path().toUtf8().constData(), 1);
        session = oracle::openEmbedded({uri, "BRUNO", "senha-bruno"});
        database.setDriverName("ORACLE");
        database.setParams({"SERVER NAME=" + uri, "USER NAME=BRUNO", "PASSWORD=senha-bruno", "DEFAULT COMPANY=1"});
        // The Database object borrows the session. Ownership stays with the unique_ptr, and
        // TearDown detaches it before the session goes away.
        database.setHandle(session.get());
        // Set again for each test, because the missing-library test points it elsewhere.
        DefineDiretorioBibliotecaSafeTrace(SAFETRACE_DLL_DIR);
        run("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        // The tax number is stored with punctuation to show that the build strips it:
        // '99.888.777/0001-66' arrives in the message as 99888777000166.
        run("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, SIF, UF, CIDADE) VALUES "
            "(1, 'Frigo A & B', '99.888.777/0001-66', '1234', 'MT', 'Cuiabá')");
        // User and password are stored with blanks around them, and the transmission test expects
        // them trimmed. The automatic text number 7 has no row yet; a test that wants the template
        // inserts it.
        run("INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, INTEGRA_SAFE_TRACE, URL_SAFE_TRACE, "
            "USUARIO_SAFE_TRACE, SENHA_SAFE_TRACE, DESTINATARIO_SAFE_TRACE, ID_AUTO_TEXTO_SAFE_TRACE) VALUES "
            "(1, 1, :URL, ' conta ', ' s3nha-st ', 'rastreio@frigo.com.br', 7)",
            {{"URL", servico.base().toStdString() + "/LeitorCarnesWS"}});
        // 10 takes part; 11 is a branch of 10 (through its head office); 12 does not.
        run("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, CGC, CGC_MATRIZ, ATIVO_SAFE_TRACE) VALUES "
            "(10, '11.222.333/0001-44', NULL, 1)");
        // The branch's own flag is 0. It counts as taking part because its CGC_MATRIZ equals the
        // CGC of customer 10, whose flag is 1.
        run("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, CGC, CGC_MATRIZ, ATIVO_SAFE_TRACE) VALUES "
            "(11, '11.222.333/0002-25', '11.222.333/0001-44', 0)");
        // With a null flag and no head office, this customer's order 104 must stay out of the
        // message.
        run("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, CGC, CGC_MATRIZ, ATIVO_SAFE_TRACE) VALUES "
            "(12, '55.666.777/0001-88', NULL, NULL)");
        // All four orders go into load 5. 101 and 103 belong to customer 10, 102 to the branch and
        // 104 to the customer that does not take part, so the tracked ones are 101, 102 and 103.
        for (auto [p, c] : {std::pair{101, 10}, {102, 11}, {103, 10}, {104, 12}})
            run("INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, CODIGO_EMPRESA, "
                "SEQUENCIAL_ROMANEIO) VALUES (:P, :C, 1, 5)",
                {{"P", std::int64_t(p)}, {"C", std::int64_t(c)}});
        run("INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_BARRAS, DESCRICAO) VALUES "
            "(1, '17891234567892', 'Picanha bovina resfriada embalada a vácuo')");
        // Product 1 has both its own 14-digit code and this EAN-13, so a test can tell which one
        // the build prefers.
        run("INSERT INTO ORVEX_VEN.PRODUTO_EAN (CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, PADRAO, EAN) VALUES "
            "(1, 1, '13', '7891234567895')");
        // The code ends in a letter and there is no EAN row to replace it, so it cannot become the
        // numeric codigoProduto. Tests use this product to make the build of one order fail.
        run("INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_BARRAS, DESCRICAO) VALUES "
            "(2, '789123456789X', 'Fraldinha')");
        run("INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_BARRAS, DESCRICAO) VALUES "
            "(3, '7890000000017', 'Acém')");
        // Uses production table 900, the same default as novaCaixa, so that a box added without a
        // table finds this animal as its origin.
        origem(*owner, "", 900);
        // The lambda reads falharPedido on each request, so a test can choose the refused order
        // after SetUp. Acceptance and refusal differ just in the text inside return.
        servico.handler = [this](const testsupport::HttpRequestSeen& r) {
            pedidosVistos.push_back(r.body);
            testsupport::HttpAnswer a;
            // The order's XML travels as escaped text inside the envelope, hence &lt; and &gt; in
            // the search. The closing tag is not part of the search, so the number matches as a
            // prefix: "10" would refuse 101, 102 and 103 alike.
            const bool falha =
                !falharPedido.empty() && r.body.contains(QByteArray("&lt;numeroPedido&gt;") + falharPedido.c_str());
            a.body =
                "<?xml version=\"1.0\"?><SOAP-ENV:Envelope "
                "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
                "<ns2:xmlResponse xmlns:ns2=\"http://tempuri.org/\"><return>" +
                QByteArray(falha ? "Falha: estrutura rejeitada" : "Recebido com sucesso") +
                "</return></ns2:xmlResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
            return a;
        };
    }
    void TearDown() override {
        database.setHandle(nullptr);
        // The resolver outlives a single test, and the one set below captures a local string by
        // reference, so it must be cleared before another test could call it.
        oracle::setDatabaseLinkResolver({});
        if (savedRole_.empty()) unsetenv("ORVEX_ROLE_PASSWORD");
        else setenv("ORVEX_ROLE_PASSWORD", savedRole_.c_str(), 1);
        if (savedConfig_.empty()) unsetenv("XDG_CONFIG_HOME");
        else setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
    }

    db::ResultSet run(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        return session->execute(sql, params);
    }
    // Overload that names the session, which lets origem fill the database of another unit as well
    // as the test's own.
    static db::ResultSet run(db::SqlSession& s, const std::string& sql, std::vector<db::BoundParam> params = {}) {
        return s.execute(sql, params);
    }
    std::string text(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        const db::ResultSet rs = run(sql, std::move(params));
        if (rs.rows.size() != 1) throw std::logic_error("expected one row from: " + sql);
        // A null comes back as empty text, so a test that must tell the two apart does so in the
        // SQL, for example with NVL.
        return db::isNull(rs.rows[0][0]) ? std::string() : db::toText(rs.rows[0][0]);
    }

    // One animal (side 1) slaughtered and deboned into production table `tabela`.
    static void origem(db::SqlSession& s, const std::string& fazenda, int tabela) {
        // The farm name is the one visible difference between origins, which lets a test see which
        // database a row was read from.
        const std::string nome = fazenda.empty() ? "Fazenda Boa Vista" : fazenda;
        // Start of the chain the build follows: slaughter batch, slaughtered animal, quarter,
        // deboning weighing, production order and production table. The purchase order hanging
        // from the animal leads to the farm, the owner, the producer's note and the transport
        // permit number.
        run(s,
            "INSERT INTO ORVEX_PEC.LOTE_ABATE (ID_LOTE_ABATE, CODIGO_EMPRESA, DATA_ABATE, SEQUENCIA) VALUES "
            "(1, 1, TO_DATE('2024-03-05 14:30:00', 'YYYY-MM-DD HH24:MI:SS'), 7)");
        run(s,
            "INSERT INTO ORVEX_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, "
            "ID_QUALIDADE_CARCACA, QTDE_DENTES, SEQUENCIAL_ABATE, SEXO) VALUES (1, 1, 1, 1, 4, 12, 'M')");
        // The two sides have different weights so that a mix-up shows: the quarter below belongs
        // to side 1, and the message must carry 1,234.500 and not 130.250.
        run(s,
            "INSERT INTO ORVEX_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_REGISTRO_ABATE, PESO1, PESO2) "
            "VALUES (1, 1, 1234.5, 130.25)");
        run(s, "INSERT INTO ORVEX_PEC.QUALIDADE_CARCACA (ID_QUALIDADE_CARCACA, DESCRICAO) VALUES (1, 'Mediana')");
        // The quarter also belongs to batch 500. The test of cuts deboned again uses that number
        // to get back from a later weighing to this animal.
        run(s,
            "INSERT INTO ORVEX_PCP.QUARTEIO (ID_QUARTEIO, ID_BANDA, ID_LOTE_ENTRADA, ID_REGISTRO_ABATE) VALUES "
            "(1, 1, 500, 1)");
        // The key 31 is what the message carries as loteDesossa.
        run(s,
            "INSERT INTO ORVEX_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, CODIGO_SIF, DATA_PESAGEM, "
            "ID_FAMILIA_CORTE, ID_ORDEM_PRODUCAO, ID_QUARTEIO, ID_REGISTRO_ABATE) VALUES "
            "(31, '1234', TO_DATE('2024-03-06 08:00:00', 'YYYY-MM-DD HH24:MI:SS'), 1, 1, 1, 1)");
        // Date and SIF differ on purpose from those of the boxes, 2024-03-05 and 1234, so that a
        // test can see when the production order's values are used instead.
        run(s,
            "INSERT INTO ORVEX_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, DATA_ABATE, ID_TABELA_PCP, SIF) VALUES "
            "(1, TO_DATE('2024-03-04', 'YYYY-MM-DD'), :T, '5678')",
            {{"T", std::int64_t(tabela)}});
        run(s, "INSERT INTO ORVEX_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO) VALUES (:T, 'Desossa')",
            {{"T", std::int64_t(tabela)}});
        run(s, "INSERT INTO ORVEX_PEC.FAMILIA_CORTE (ID_FAMILIA_CORTE, DESCRICAO) VALUES (1, 'Traseiro')");
        run(s, "INSERT INTO ORVEX_PEC.GRUPO_ESPECIE (ID_GRUPO_ESPECIE, DESCRICAO) VALUES (1, 'BOVINO')");
        // Links the animal to supplier 50, farm 3 and species 1, whose description BOVINO becomes
        // the order's tipoProteina.
        run(s,
            "INSERT INTO ORVEX_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, CODIGO_FORNECEDOR, "
            "ID_GRUPO_ESPECIE, ID_PROPRIEDADE) VALUES (1, 1, 50, 1, 3)");
        // The farm has no tax number of its own, so the message must take the name and number of
        // the supplier inserted below.
        run(s,
            "INSERT INTO ORVEX_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE, NOME_PROPRIEDADE, CNPJ, CEP, NIRF, CAR) "
            "VALUES (3, :N, NULL, '78550-000', 'NIRF1', 'MT-123')",
            {{"N", nome}});
        run(s,
            "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ) VALUES "
            "(1, 50, 'João Pecuarista', '123.456.789-09')");
        run(s, "INSERT INTO ORVEX_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('78550-000', 1)");
        // The postal code points to CODIGO 1, while ID_CIDADE is 7. A join on the wrong column
        // would therefore find no city.
        run(s,
            "INSERT INTO ORVEX_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF, LATITUDE, LONGITUDE) VALUES "
            "(7, 1, 'Sinop', 'MT', '-11.86', '-55.50')");
        run(s,
            "INSERT INTO ORVEX_PEC.NOTA_PRODUTOR (ID_NOTA_PRODUTOR, ID_ORDEM_COMPRA_GADO, NUMERO_NOTA) VALUES "
            "(1, 1, 552)");
        // A second note for the same purchase must not double the origin row. The message carries
        // 552, the greater number although its key is the lower one; compared as text, 98 would
        // come out ahead.
        run(s,
            "INSERT INTO ORVEX_PEC.NOTA_PRODUTOR (ID_NOTA_PRODUTOR, ID_ORDEM_COMPRA_GADO, NUMERO_NOTA) VALUES "
            "(2, 1, 98)");
        run(s,
            "INSERT INTO ORVEX_PEC.RECEPCAO_GADO (ID_RECEPCAO_GADO, ID_ORDEM_COMPRA_GADO, NUMERO_GTA) VALUES "
            "(1, 1, 8001)");
    }

    // A box of the order, of production table 900 unless said.
    void novaCaixa(int id, int pedido, int produto, double peso, int tabela = 900) {
        // The id serves as key of the batch, the order item and the row joining them, so it must
        // be unique within a test. It also names the box: id 1 becomes CX1. The box's slaughter
        // date, 5 March, differs from its production date, 6 March.
        run("INSERT INTO ORVEX_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, CODIGO_EMPRESA, CODIGO_SIF, DATA_ABATE, "
            "DATA_PRODUCAO, ID_ORDEM_PRODUCAO, ID_PALETE, ID_TABELA_PCP, NUMERO_CAIXA, PESO_LIQUIDO, "
            "SEQUENCIAL_PRODUTO) VALUES (:ID, 1, '1234', TO_DATE('2024-03-05', 'YYYY-MM-DD'), "
            "TO_DATE('2024-03-06 09:15:00', 'YYYY-MM-DD HH24:MI:SS'), 1, 77, :T, :CX, :PESO, :PR)",
            {{"ID", std::int64_t(id)},
             {"T", std::int64_t(tabela)},
             {"CX", "CX" + std::to_string(id)},
             {"PESO", peso},
             {"PR", std::int64_t(produto)}});
        // Each box gets an order item of its own, so item number and box number are the same. The
        // supplying-unit tests rely on this when they refer to item 1.
        run("INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
            "VALUES (:ID, :P, :PR)",
            {{"ID", std::int64_t(id)}, {"P", std::int64_t(pedido)}, {"PR", std::int64_t(produto)}});
        // One bound value fills all three places, which is what ties batch, item and join row
        // together.
        run("INSERT INTO ORVEX_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, ID_LOTE_ENTRADA, SEQUENCIAL_ITEM_PEDIDO) "
            "VALUES (:ID, :ID, :ID)",
            {{"ID", std::int64_t(id)}});
    }

    // Kept because the name of a second unit's database is derived from it.
    std::string uri;
    std::unique_ptr<db::SqlSession> owner;
    std::unique_ptr<db::SqlSession> session;
    db::Database database{"Data_Base"};
    QTemporaryDir config_;
    std::string savedRole_, savedConfig_;
    testsupport::LoopbackHttpServer servico;
    // Request bodies in order of arrival, so the index tells which order was sent first and the
    // size how many were sent.
    std::vector<QByteArray> pedidosVistos;
    // Number of the order the service refuses; while it is empty, it accepts everything.
    std::string falharPedido;
};

using SafeTraceBuild = SafeTrace;

TEST_F(SafeTraceBuild, BoxesAndOriginRowsOfAnOrder) {
    novaCaixa(1, 101, 1, 12.345);
    // Three invoices for one order: 5001 valid, 5003 cancelled, 4999 valid but with the highest
    // key. Expecting 5001 shows that the greatest valid number wins, not the last row inserted.
    run("INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) "
        "VALUES (1, 5001, 101, 'G')");
    run("INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) "
        "VALUES (2, 5003, 101, 'C')");
    run("INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) "
        "VALUES (3, 4999, 101, 'G')");
    // Order number first, then the load. Naming an order limits the message to that one.
    const auto m = GeraDadosSafeTrace(101, 5);
    ASSERT_EQ(m->pedidos().size(), 1u);
    const pedido& p = *m->pedidos()[0];
    EXPECT_EQ(p.numeroPedido, "101");
    EXPECT_EQ(p.emailRetorno, "rastreio@frigo.com.br");
    EXPECT_EQ(p.sifFrigorifico, "1234");
    EXPECT_EQ(p.tipoProteina, "BOVINO");
    // Sent once, with the latest invoice that is not cancelled.
    ASSERT_EQ(p.caixas().size(), 1u);
    const safetrace::caixa& c = *p.caixas()[0];
    EXPECT_EQ(c.codigoProduto, 7891234567895);  // the company's EAN-13 before the product's own code
    // The description is cut to 25 characters, and the cut falls right after the blank that
    // follows "resfriada", so the trailing blank is part of the result.
    EXPECT_EQ(c.nomeProduto, "Picanha bovina resfriada ");
    EXPECT_EQ(c.pesoLiquidoProduto, "12.345");
    EXPECT_EQ(c.idCaixa, "CX1");
    EXPECT_EQ(c.dataDesossa, "2024-03-06 09:15:00 UTC");
    EXPECT_EQ(c.numeroNota, "5001");
    EXPECT_EQ(c.palete, "77");
    // The destination is the customer's CGC, again without its punctuation.
    EXPECT_EQ(c.cnpjDestino, 11222333000144);
    ASSERT_EQ(p.entradas().size(), 1u);
    const entrada& e = *p.entradas()[0];
    // For an origin row, numeroPedido is the production table, 900, and not the sales order 101.
    EXPECT_EQ(e.numeroPedido, "900");
    EXPECT_EQ(e.dataAbate, "2024-03-05 14:30:00 UTC");
    EXPECT_EQ(e.loteAbate, "7");
    EXPECT_EQ(e.sequencialAbateLote, "12");
    EXPECT_EQ(e.idBanda, "1");
    EXPECT_EQ(e.qtdeDentes, 4);
    EXPECT_EQ(e.pesoCarcacaQuente, "1,234.500");
    EXPECT_EQ(e.loteDesossa, "31");
    EXPECT_EQ(e.razaosocialFrigorifico, "Frigo A & B");
    // Company data is read from EMPRESA, where the number is stored with punctuation.
    EXPECT_EQ(e.cnpjFrigorifico, 99888777000166);
    EXPECT_EQ(e.razaoSocialPropriedade, "João Pecuarista");  // no property tax number: the owner
    EXPECT_EQ(e.cnpjPropriedade, 12345678909);
    EXPECT_EQ(e.municipioPropriedade, "Sinop");
    EXPECT_EQ(e.nfPropriedade, "552");
    EXPECT_EQ(e.GTA, "8001");
}

TEST_F(SafeTraceBuild, OriginModeDecidesTheBoxSlaughterDateAndSif) {
    novaCaixa(1, 101, 1, 1);
    // "S": the company slaughters; the batch's own date and SIF.
    auto m = GeraDadosSafeTrace(101, 5);
    // The production order says 4 March and 5678, so these values show that the batch's own data
    // was used.
    EXPECT_EQ(m->pedidos()[0]->caixas()[0]->loteDesossa->inter, "2024-03-05 UTC");
    EXPECT_EQ(m->pedidos()[0]->caixas()[0]->sifFrigorifico, "1234");
    // "N": no slaughter here; a batch made in house without its own date takes
    // its production order's date and SIF.
    run("DELETE ORVEX_PEC.REGISTRO_ABATE");
    // With the slaughter records gone and no date on the batch, the build has to look elsewhere
    // for the date.
    run("UPDATE ORVEX_PCP.LOTE_ENTRADA SET DATA_ABATE = NULL");
    m = GeraDadosSafeTrace(101, 5);
    EXPECT_EQ(m->pedidos()[0]->caixas()[0]->loteDesossa->inter, "2024-03-04 UTC");
    // The batch still holds SIF 1234 in its own column, yet the production order's 5678 is taken,
    // so that date and SIF come from the same source.
    EXPECT_EQ(m->pedidos()[0]->caixas()[0]->sifFrigorifico, "5678");
    // A batch received from elsewhere: the received item's.
    run("INSERT INTO ORVEX_PCP.ITEM_RECEPCAO (ID_ITEM_RECEPCAO, DATA_ABATE, SIF) VALUES "
        "(8, TO_DATE('2024-02-28', 'YYYY-MM-DD'), '9090')");
    // The batch keeps its link to the production order; the received item takes precedence over
    // it.
    run("UPDATE ORVEX_PCP.LOTE_ENTRADA SET ID_ITEM_RECEPCAO = 8");
    m = GeraDadosSafeTrace(101, 5);
    EXPECT_EQ(m->pedidos()[0]->caixas()[0]->loteDesossa->inter, "2024-02-28 UTC");
    EXPECT_EQ(m->pedidos()[0]->caixas()[0]->sifFrigorifico, "9090");
    // Neither: empty.
    run("UPDATE ORVEX_PCP.ITEM_RECEPCAO SET DATA_ABATE = NULL, SIF = NULL");
    m = GeraDadosSafeTrace(101, 5);
    // Once a batch is linked to a received item, empty values there stay empty. The build does not
    // fall back to the production order's 2024-03-04 and 5678.
    EXPECT_EQ(m->pedidos()[0]->caixas()[0]->loteDesossa->inter, "");
    EXPECT_EQ(m->pedidos()[0]->caixas()[0]->sifFrigorifico, "");
}

TEST_F(SafeTraceBuild, SecondSourceThroughTheSupplyingUnitsDatabaseLink) {
    // The raw material of table 901 was slaughtered at another unit.
    novaCaixa(1, 101, 1, 1, 901);
    // Takes the test's number out of uri: "file:safetrace_" is 15 characters long, so for
    // "file:safetrace_3?mode=..." the part from 15 up to the question mark is "3", giving
    // "file:safetrace_unidade_3?...". Each test's remote database is thus as separate as its local
    // one.
    const std::string remota =
        "file:safetrace_unidade_" + uri.substr(15, uri.find('?') - 15) + "?mode=memory&cache=shared";
    auto unidade = oracle::openOwner(remota);
    erp::createSchema(*unidade);
    // The remote animal has a different farm name and table 901, while the local one stays at
    // table 900.
    origem(*unidade, "Fazenda Remota", 901);
    run("INSERT INTO ORVEX.UNIDADE (ID_UNIDADE, DBLINK, DESCRICAO) VALUES (2, 'UNIDADE_SUL', 'Unidade Sul')");
    // Ties order item 1, the one novaCaixa made for box 1, to unit 2. Through this row the build
    // learns which link to read.
    run("INSERT INTO ORVEX_VEN.CONSISTENCIA_ITEM_RECEPCAO (ID_CONSISTENCIA_ITEM_RECEPCAO, ID_UNIDADE, "
        "SEQUENCIAL_ITEM_PEDIDO) VALUES (1, 2, 1)");
    // Not mapped: a database error naming the link.
    try {
        // No resolver is set at this point, since TearDown clears it after each test, so the link
        // name leads nowhere.
        GeraDadosSafeTrace(101, 5);
        FAIL() << "an unmapped link was read";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Erro na geração dos dados de Integração Safe Trace: "),
                  std::string::npos);
        EXPECT_NE(std::string(e.what()).find("UNIDADE_SUL"), std::string::npos);
    }
    // Returns the remote database's name for the one known link and an empty name for others. It
    // captures remota by reference and so must not be called once this test has ended.
    oracle::setDatabaseLinkResolver([&](const std::string& link) { return link == "UNIDADE_SUL" ? remota : ""; });
    const auto m = GeraDadosSafeTrace(101, 5);
    // Exactly one row: the local animal belongs to table 900 and must not be mixed in.
    ASSERT_EQ(m->pedidos()[0]->entradas().size(), 1u);
    EXPECT_EQ(m->pedidos()[0]->entradas()[0]->nomePropriedade, "Fazenda Remota");
    EXPECT_EQ(m->pedidos()[0]->entradas()[0]->numeroPedido, "901");
}

TEST_F(SafeTraceBuild, LinkNameThatIsNoPlainIdentifierFailsNamingTheUnit) {
    novaCaixa(1, 101, 1, 1);
    // A link name is an identifier and cannot be passed as a bind value. This one contains a comma
    // and a second table name, so pasting it into the query would change what is read; the build
    // must stop with an error instead.
    run("INSERT INTO ORVEX.UNIDADE (ID_UNIDADE, DBLINK, DESCRICAO) VALUES (2, 'X, ORVEX_RH.FUNCIONARIO', 'Unidade "
        "Sul')");
    run("INSERT INTO ORVEX_VEN.CONSISTENCIA_ITEM_RECEPCAO (ID_CONSISTENCIA_ITEM_RECEPCAO, ID_UNIDADE, "
        "SEQUENCIAL_ITEM_PEDIDO) VALUES (1, 2, 1)");
    try {
        GeraDadosSafeTrace(101, 5);
        FAIL();
    } catch (const std::exception& e) {
        // The message gives the unit's description, which tells the user whose registration to
        // correct.
        EXPECT_NE(std::string(e.what()).find("Unidade Sul"), std::string::npos) << e.what();
    }
}

TEST_F(SafeTraceBuild, DebonedAgainFromCutsIsTracedThroughTheCutsBatch) {
    novaCaixa(1, 101, 1, 1, 902);
    // Table 902 has a production order of its own, without slaughter date or SIF, and no quarter
    // of its own either.
    run("INSERT INTO ORVEX_PCP.TABELA_PCP (ID_TABELA_PCP) VALUES (902)");
    run("INSERT INTO ORVEX_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, ID_TABELA_PCP) VALUES (2, 902)");
    // The weighing names neither animal nor quarter, just batch 500 of the cuts. The build must go
    // from there to the quarter with ID_LOTE_ENTRADA 500 and on to the animal.
    run("INSERT INTO ORVEX_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_LOTE_ENTRADA_CORTE, ID_ORDEM_PRODUCAO) "
        "VALUES (32, 500, 2)");
    const auto m = GeraDadosSafeTrace(101, 5);
    ASSERT_EQ(m->pedidos()[0]->entradas().size(), 1u);
    // The row combines both ends of the path: 32 is the later weighing, and 12 below is the
    // sequence number of the animal slaughtered first.
    EXPECT_EQ(m->pedidos()[0]->entradas()[0]->loteDesossa, "32");
    EXPECT_EQ(m->pedidos()[0]->entradas()[0]->sequencialAbateLote, "12");
}

TEST_F(SafeTraceBuild, TrackedOrdersBarcodeWithLettersAndOrdersWithoutBoxes) {
    // The branch takes part through its head office; 104's customer does not.
    const auto todos = GeraDadosSafeTrace(0, 5);
    // Collects the numbers in message order, so the comparison covers the sequence of the orders
    // as well as which ones are present.
    std::vector<std::string> numeros;
    for (const auto& p : todos->pedidos()) numeros.push_back(p->numeroPedido);
    EXPECT_EQ(numeros, (std::vector<std::string>{"101", "102", "103"}));
    std::string xml;
    GeraXMLSafeTrace(*todos->pedidos()[0], {}, xml);
    // Without boxes there is no species to report, so tipoProteina is empty, and both arrays are
    // written as empty elements and not left out.
    EXPECT_NE(xml.find("<tipoProteina/>"), std::string::npos);
    EXPECT_NE(xml.find("<entradas/><caixas/>"), std::string::npos);

    // Product 2 has the barcode ending in a letter, so building order 102 must now fail as a
    // whole.
    novaCaixa(2, 102, 2, 1);
    try {
        GeraDadosSafeTrace(102, 5);
        FAIL();
    } catch (const std::exception& e) {
        // Looking backwards from position 0 can match only at the start, so a result of 0 means
        // the message begins with this prefix.
        EXPECT_EQ(std::string(e.what()).rfind("Erro na geração dos dados de Integração Safe Trace: ", 0), 0u);
        EXPECT_NE(std::string(e.what()).find("Fraldinha"), std::string::npos);
    }
}

using SafeTraceStorage = SafeTrace;

TEST_F(SafeTraceStorage, InsertThenUpdateAndTheSituation) {
    // One row is stored for the load and one for each tracked order, which start as pending.
    GravaXMLSafeTrace(*GeraDadosSafeTrace(0, 5), 5);
    EXPECT_EQ(text("SELECT SITUACAO FROM ORVEX_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = 5"), "P");
    EXPECT_EQ(text("SELECT COUNT(1) FROM ORVEX_VEN.SAFETRACE_PEDIDO"), "3");
    std::string xml;
    RetornaXMLSafeTrace(xml, 5);
    // The load's text is put together from the stored orders, under one declaration and one
    // pedidos element.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\"?>\n<pedidos><pedido>", 0), 0u);
    novaCaixa(1, 101, 1, 1);
    // Storing order 101 alone replaces its text and leaves 102 and 103 in place, so the counts
    // stay at 1 and 3.
    GravaXMLSafeTrace(*GeraDadosSafeTrace(101, 5), 5);
    EXPECT_EQ(text("SELECT COUNT(1) FROM ORVEX_VEN.SAFETRACE"), "1");
    EXPECT_EQ(text("SELECT COUNT(1) FROM ORVEX_VEN.SAFETRACE_PEDIDO"), "3");
    EXPECT_NE(text("SELECT XML_REMESSA FROM ORVEX_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = 101").find("<caixa>"),
              std::string::npos);
    // Load 6 has nothing stored. The variable still holds the text of load 5, so this also shows
    // that it is emptied.
    RetornaXMLSafeTrace(xml, 6);
    EXPECT_EQ(xml, "");

    // Setting the situation to pending records no sender; setting it to sent, further down,
    // records both the user and the time.
    AtualizaSituacaoSafeTrace("P", 5);
    EXPECT_EQ(text("SELECT NVL(USUARIO_ENVIO, '-') FROM ORVEX_VEN.SAFETRACE"), "-");
    AtualizaSituacaoSafeTrace("E", 5);
    // Situation and user are joined in one value: "E" followed by "BRUNO".
    EXPECT_EQ(text("SELECT SITUACAO || USUARIO_ENVIO FROM ORVEX_VEN.SAFETRACE"), "EBRUNO");
    EXPECT_EQ(text("SELECT COUNT(1) FROM ORVEX_VEN.SAFETRACE WHERE DATA_ENVIO IS NOT NULL"), "1");
}

TEST_F(SafeTraceStorage, ExportWritesOneFilePerOrderAndListsThem) {
    GravaXMLSafeTrace(*GeraDadosSafeTrace(0, 5), 5);
    // Order 103 still belongs to the load but has no stored text now. Two files instead of three
    // show that the export works from storage.
    run("DELETE ORVEX_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = 103");
    QTemporaryDir dir;
    std::string arquivos;
    // The given name is a pattern: _PED and the order number go in before the extension, so
    // carga.xml gives carga_PED101.xml and carga_PED102.xml.
    ExportaXMLSafeTrace(dir.filePath("carga.xml").toStdString(), "", arquivos, 5);
    const std::string um = dir.filePath("carga_PED101.xml").toStdString();
    const std::string dois = dir.filePath("carga_PED102.xml").toStdString();
    // Each path in the list ends with a carriage return and line feed, the last one included.
    EXPECT_EQ(arquivos, um + "\r\n" + dois + "\r\n");
    std::ifstream f(um, std::ios::binary);
    std::stringstream lido;
    lido << f.rdbuf();
    // The file holds the stored text plus one line break.
    EXPECT_EQ(lido.str(),
              text("SELECT XML_REMESSA FROM ORVEX_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = 101") + "\n");

    // A folder that cannot be written: the tab's red line names the file; nothing is left behind.
    std::vector<std::pair<std::string, unsigned>> linhas;
    const std::string fora = dir.filePath("nao-existe/carga.xml").toStdString();
    // The result is true although writing failed: stored text was found for the load. It is false
    // when there is nothing to export, as a later test shows.
    EXPECT_TRUE(
        ExportaXMLSafeTraceRomaneio(fora, 5, [&](const std::string& l, unsigned c) { linhas.emplace_back(l, c); }));
    // Three lines in all, with the failure as the last. The export stops at the first file, so
    // order 102 is not mentioned.
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[2].first,
              "Falha na geração do arquivo! " + dir.filePath("nao-existe/carga_PED101.xml").toStdString());
    EXPECT_EQ(linhas[2].second, corVermelha);
}

// -------------------------------------------------------------- transmission

using SafeTraceTransmission = SafeTrace;

TEST_F(SafeTraceTransmission, SecondOrderRefusedLeavesTheFirstSentAndNotifies) {
    // The sender address comes from the process that the automatic text refers to, so both rows
    // are needed for a notification built from the template.
    run("INSERT INTO ORVEX.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, REMETENTE_DEFAULT) VALUES (3, 'erp@frigo')");
    run("INSERT INTO ORVEX.AUTO_TEXTO (ID_AUTO_TEXTO, ASSUNTO, MENSAGEM, ID_PROCESSO_NOTIFICACAO) VALUES "
        "(7, 'Safe Trace', 'Carga <sequencial_romaneio> recusada: ', 3)");
    GravaXMLSafeTrace(*GeraDadosSafeTrace(0, 5), 5);
    // The service accepts 101 and refuses 102.
    falharPedido = "102";
    std::string xml;
    RetornaXMLSafeTrace(xml, 5);
    try {
        TransmiteSafeTrace(xml, false, 1, 5);
        FAIL();
    } catch (const std::exception& e) {
        // The error joins a fixed text, the service's answer and the number of the order at which
        // sending stopped.
        EXPECT_EQ(std::string(e.what()), "Falha no envio do XML. Erro: Falha: estrutura rejeitada Pedido: 102");
    }
    // Two requests, not three: after the refusal of 102, order 103 is not sent.
    ASSERT_EQ(pedidosVistos.size(), 2u);
    // The account user travels as codigoEmpresa, trimmed, with the password.
    EXPECT_TRUE(pedidosVistos[0].contains("<codigoEmpresa>conta</codigoEmpresa>"));
    EXPECT_TRUE(pedidosVistos[0].contains("<senha>s3nha-st</senha>"));
    EXPECT_TRUE(pedidosVistos[0].contains("&lt;numeroPedido&gt;101&lt;/numeroPedido&gt;"));
    // The load as a whole stays pending, yet the send time below is already filled in, because
    // order 101 did go out.
    EXPECT_EQ(text("SELECT SITUACAO FROM ORVEX_VEN.SAFETRACE"), "P");
    EXPECT_EQ(text("SELECT COUNT(1) FROM ORVEX_VEN.SAFETRACE WHERE DATA_ENVIO IS NOT NULL"), "1");
    EXPECT_EQ(text("SELECT COUNT(1) FROM ORVEX.NOTIFICACAO"), "1");
    // The placeholder in the template is replaced by the load number 5, and the service's answer
    // is appended.
    EXPECT_EQ(text("SELECT MENSAGEM FROM ORVEX.NOTIFICACAO"), "Carga 5 recusada: Falha: estrutura rejeitada");
    // One string checks seven columns at once: subject and sender from the template, recipient
    // from the company's parameters, then type, table, key, and a sent flag of 0 because nothing
    // has mailed it yet.
    EXPECT_EQ(text("SELECT ASSUNTO || '|' || REMETENTE || '|' || DESTINATARIO || '|' || TIPO || '|' || TABELA || "
                   "'|' || CHAVE || '|' || ENVIADO FROM ORVEX.NOTIFICACAO"),
              "Safe Trace|erp@frigo|rastreio@frigo.com.br|E|ORVEX_VEN.SAFETRACE|1|0");

    // Without a template: the default text and subject.
    run("DELETE ORVEX.AUTO_TEXTO");
    // The refusal is still in force, so the second attempt fails too and adds notification number
    // 2.
    EXPECT_THROW(TransmiteSafeTrace(xml, false, 1, 5), std::runtime_error);
    EXPECT_EQ(text("SELECT MENSAGEM FROM ORVEX.NOTIFICACAO WHERE ID_NOTIFICACAO = 2"),
              "Falha ao enviar o XML de Integração Safe Trace para o romanenio 5.Falha: estrutura rejeitada");
    EXPECT_EQ(text("SELECT ASSUNTO FROM ORVEX.NOTIFICACAO WHERE ID_NOTIFICACAO = 2"),
              "Falha envio/estrutura Integração Safe Trace");
}

TEST_F(SafeTraceTransmission, AllAcceptedAndAnOrderBuiltDuringTheSendIsStoredFirst) {
    GravaXMLSafeTrace(*GeraDadosSafeTrace(0, 5), 5);
    // Removed before the text is read back, so the xml passed to the send does not contain order
    // 103.
    run("DELETE ORVEX_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = 103");
    std::string xml;
    RetornaXMLSafeTrace(xml, 5);
    TransmiteSafeTrace(xml, false, 1, 5);
    // Three sends from a text with two orders: the missing one is built during the send, and the
    // count below shows that it was also stored.
    EXPECT_EQ(pedidosVistos.size(), 3u);
    EXPECT_EQ(text("SELECT COUNT(1) FROM ORVEX_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = 103"), "1");
    // The load changes to sent once all its orders have been accepted, and no notification is
    // written.
    EXPECT_EQ(text("SELECT SITUACAO FROM ORVEX_VEN.SAFETRACE"), "E");
    EXPECT_EQ(text("SELECT COUNT(1) FROM ORVEX.NOTIFICACAO"), "0");
}

TEST_F(SafeTraceTransmission, SettingsAreCheckedInOrderAndIntegrationOffSendsNothing) {
    // Listed in the order in which the settings are checked, each with the exact message for a
    // missing value.
    const std::pair<const char*, const char*> casos[] = {
        {"URL_SAFE_TRACE", "URL do webservice não está parametrizado!"},
        {"USUARIO_SAFE_TRACE", "O Usuário do webservice não está parametrizado!"},
        {"SENHA_SAFE_TRACE", "A Senha do webservice não está parametrizado!"},
        {"DESTINATARIO_SAFE_TRACE",
         "O email do destinatário de Notificação em caso de falha de envio/estrutura não está parametrizado!"}};
    // Emptied from the last to the first, so each message shows ahead of the later ones.
    for (int i = 3; i >= 0; --i) {
        // Two blanks count as missing. Earlier rounds are not undone: when i is 1, user, password
        // and recipient are all blank while the URL is still filled, so the user's message must
        // come first. The column name is joined into the text because an identifier cannot be
        // bound.
        run(std::string("UPDATE ORVEX_VEN.PARAMETROS SET ") + casos[i].first + " = '  '");
        std::string xml;
        try {
            TransmiteSafeTrace(xml, true, 1, 5);
            FAIL() << casos[i].first;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), casos[i].second);
        }
    }
    // All four settings are still blank here, so the absence of an error shows that the switch is
    // looked at before them.
    run("UPDATE ORVEX_VEN.PARAMETROS SET INTEGRA_SAFE_TRACE = 0");
    std::string xml;
    TransmiteSafeTrace(xml, true, 1, 5);
    EXPECT_TRUE(pedidosVistos.empty());
    // Besides sending nothing, a switched-off integration leaves no row behind.
    EXPECT_EQ(text("SELECT COUNT(1) FROM ORVEX_VEN.SAFETRACE"), "0");
}

TEST_F(SafeTraceTransmission, MissingLibraryOrExport) {
    QTemporaryDir vazia;
    // An existing but empty folder. The call fails while looking for the library, before the
    // address is used.
    DefineDiretorioBibliotecaSafeTrace(vazia.path().toStdString());
    std::string retorno;
    try {
        ChamaEnvioXML("http://127.0.0.1:1/", "<x/>", "u", "s", retorno);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "DLLSafeTrace não localizada na raiz da aplicação! Por favor verifique.");
    }
    // A file of that name that is no library: the system's error text.
    QFile falsa(vazia.filePath("DLLSafeTrace.so"));
    // Now the file exists, so the check for its presence passes and loading it is what fails.
    ASSERT_TRUE(falsa.open(QIODevice::WriteOnly));
    falsa.write("not a library");
    falsa.close();
    try {
        ChamaEnvioXML("http://127.0.0.1:1/", "<x/>", "u", "s", retorno);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("DLLSafeTrace.so"), std::string::npos) << e.what();
    }
    // A service out of reach: a reply holding "FALHA", as the library answers.
    DefineDiretorioBibliotecaSafeTrace(SAFETRACE_DLL_DIR);
    // An unreachable service is not an exception at this level. The failure comes back as text in
    // retorno, and it is up to the caller to look for it.
    ChamaEnvioXML("http://127.0.0.1:1/", "<x/>", "u", "s", retorno);
    EXPECT_EQ(retorno.rfind("FALHA", 0), 0u) << retorno;
}

// ------------------------------------------------------------ the load form

using SafeTraceTab = SafeTrace;

TEST_F(SafeTraceTab, VisibilityFollowsTheCompanyAndTheTrackedOrders) {
    // Company first, then the load.
    EXPECT_TRUE(RomaneioPossuiSafeTrace(1, 5));
    // Load 6 has no orders.
    EXPECT_FALSE(RomaneioPossuiSafeTrace(1, 6));
    // Switching off all customers also takes the branch out, since its head office no longer takes
    // part.
    run("UPDATE ORVEX_FIN.CLIENTE SET ATIVO_SAFE_TRACE = 0");
    EXPECT_FALSE(RomaneioPossuiSafeTrace(1, 5));
    // Customer 10 is switched on again, so tracked orders exist and the false below can only come
    // from the company's setting. A null there counts as off.
    run("UPDATE ORVEX_FIN.CLIENTE SET ATIVO_SAFE_TRACE = 1 WHERE CODIGO_CLIENTE = 10");
    run("UPDATE ORVEX_VEN.PARAMETROS SET INTEGRA_SAFE_TRACE = NULL");
    EXPECT_FALSE(RomaneioPossuiSafeTrace(1, 5));
}

TEST_F(SafeTraceTab, RegenerationWithOneFailingOrder) {
    // Gives order 102 a product whose barcode is not a number, so that it fails between two orders
    // that succeed.
    novaCaixa(2, 102, 2, 1);
    std::vector<std::pair<std::string, unsigned>> linhas;
    RegeraXMLSafeTrace(5, [&](const std::string& l, unsigned c) { linhas.emplace_back(l, c); });
    // A blank line, the opening line and one line for each of 101, 102 and 103. The last being
    // green shows that a failing order does not stop the ones after it.
    ASSERT_EQ(linhas.size(), 5u);
    EXPECT_EQ(linhas[0].first, "");
    EXPECT_EQ(linhas[1].first, "Iniciando a geração do XML de Integração SafeTrace...");
    EXPECT_EQ(linhas[2],
              std::make_pair(std::string("Pedido: 101 XML de Integração SafeTrace gerado com sucesso!"), corVerde));
    EXPECT_EQ(linhas[3].second, corVermelha);
    EXPECT_EQ(linhas[3].first.rfind("Erro na geração dos dados de Integração Safe Trace: ", 0), 0u);
    EXPECT_EQ(linhas[4].second, corVerde);
    // The order that failed is not stored, not even in part.
    EXPECT_EQ(text("SELECT COUNT(1) FROM ORVEX_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = 102"), "0");
}

TEST_F(SafeTraceTab, DecliningToRegenerateSendsNothingAndExportWarnsWhenNothingIsStored) {
    std::vector<std::pair<std::string, unsigned>> linhas;
    const auto registra = [&](const std::string& l, unsigned c) { linhas.emplace_back(l, c); };
    // The callback is the question whether to regenerate. Nothing is stored yet, so a refusal
    // leaves nothing to send.
    EnviaXMLSafeTraceRomaneio(
        1, 5, [] { return false; }, registra);
    EXPECT_TRUE(pedidosVistos.empty());
    // Just the blank line and the opening line: declining produces neither a success nor an error
    // message.
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[1].first, "Iniciando o envio do XML de Integração SafeTrace...");
    EXPECT_FALSE(RomaneioPossuiXMLSafeTrace(5));
    linhas.clear();
    // False here means that no stored text was found, in contrast to the true result when a file
    // cannot be written.
    EXPECT_FALSE(ExportaXMLSafeTraceRomaneio("/tmp/x.xml", 5, registra));

    linhas.clear();
    EnviaXMLSafeTraceRomaneio(
        1, 5, [] { return true; }, registra);
    // Saying yes builds and stores the three tracked orders and then sends them in the same call.
    EXPECT_EQ(pedidosVistos.size(), 3u);
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[2], std::make_pair(std::string("XML de Integração SafeTrace enviado com sucesso!"), corVerde));
    EXPECT_TRUE(RomaneioPossuiXMLSafeTrace(5));
}

// The form's query must return one row in any case, since the tab shows a situation even before
// anything was generated.
TEST_F(SafeTraceTab, QSafeTraceShowsTheLoadsRowOrAPendingOne) {
    const auto linha = [&](double romaneio) {
        const db::ResultSet rs = run(SqlQSafeTrace, {{"SEQUENCIAL_ROMANEIO", romaneio}});
        // The lambda returns a value, so an ASSERT, which needs a void function, is not possible.
        // If there is no row, at(0) below throws and ends the test.
        EXPECT_EQ(rs.rows.size(), 1u);
        std::vector<std::string> t;
        // The values are collected in the order of the query's columns: generating user,
        // situation, description. A null user shows as "-".
        for (std::size_t i = 0; i < rs.columns.size(); ++i)
            if (rs.columns[i].name == "SITUACAO" || rs.columns[i].name == "DESCRICAO_SITUACAO" ||
                rs.columns[i].name == "USUARIO_GERACAO")
                t.push_back(db::isNull(rs.rows.at(0)[i]) ? "-" : db::toText(rs.rows.at(0)[i]));
        return t;
    };
    // Nothing is stored for the load, so pending is a default supplied by the query and the user
    // is null.
    EXPECT_EQ(linha(5), (std::vector<std::string>{"-", "P", "Pendente"}));
    GravaXMLSafeTrace(*GeraDadosSafeTrace(0, 5), 5);
    // Same situation as before, but now from a stored row, which the user name proves.
    EXPECT_EQ(linha(5), (std::vector<std::string>{"BRUNO", "P", "Pendente"}));
    AtualizaSituacaoSafeTrace("E", 5);
    EXPECT_EQ(linha(5), (std::vector<std::string>{"BRUNO", "E", "Enviado"}));
}

}  // namespace
