// The postal-code lookup against a loopback SOAP service (rpc style): the
// request as the service reads it, the local tables it fills, the -1/9 cases
// and the address search window.
#include "integrations/U_CEP.h"
#include "platform/forms/Button.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/grid/DataGrid.h"
#include "tests/integrations/RegistryFixture.h"

#include <QXmlStreamReader>

#include <memory>

namespace integrations::test {
namespace {

// One address in the shape the reply needs. The order of the fields is the order of the brace
// initialisers in the tests, so moving one silently shifts the others. The values go into XML as
// they stand and must not contain an ampersand or a less-than sign.
struct Endereco {
    const char *cod, *cep, *rua, *uf, *cidade, *bairro;
};

// Builds an rpc/encoded reply by concatenation: the operation's Response element, one return array
// whose arrayType carries the item count, and typed items inside it. An empty vector gives
// CepStruct[0] with no items, which is how the tests express an unknown postal code.
QByteArray respostaRpc(const char* operacao, const std::vector<Endereco>& itens) {
    QByteArray out =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
        "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body "
        "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><NS1:";
    out += operacao;
    out +=
        "Response xmlns:NS1=\"urn:U_KQN-IKQNCep\" xmlns:NS2=\"urn:ActionWebService\"><return "
        "xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:CepStruct[" +
        QByteArray::number(itens.size()) + "]\">";
    for (const Endereco& e : itens) {
        out += "<item xsi:type=\"NS2:CepStruct\">";
        const std::pair<const char*, const char*> campos[] = {{"cod_munic", e.cod},     {"cep", e.cep},
                                                              {"endereco", e.rua},      {"uf", e.uf},
                                                              {"nome_munic", e.cidade}, {"bairro", e.bairro}};
        // The field elements have no prefix and the envelope declares no default namespace, so
        // they reach the form's reader unqualified.
        for (const auto& [nome, valor] : campos)
            out += QByteArray("<") + nome + " xsi:type=\"xsd:string\">" + valor + "</" + nome + ">";
        out += "</item>";
    }
    out += "</return></NS1:";
    out += operacao;
    out += "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return out;
}

// The parameters of an rpc request, by name, with the operation element's namespace.
std::map<QString, QString> parametros(const QByteArray& body, QString& operacao, QString& ns) {
    std::map<QString, QString> out;
    QXmlStreamReader xml(body);
    // Depth counts open elements: Envelope is 1, Body 2, the operation 3 and its parameters 4.
    int depth = 0;
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 3) {
                operacao = xml.name().toString();
                ns = xml.namespaceUri().toString();
            } else if (depth == 4) {
                EXPECT_TRUE(xml.namespaceUri().isEmpty()) << "rpc parameters are unqualified";
                const QString name = xml.name().toString();
                out[name] = xml.readElementText();
                // readElementText has already consumed the parameter's end tag, so the EndElement
                // branch will not see it. Without this step the second parameter would count as
                // depth 5 and be missed.
                --depth;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // A parse error also makes atEnd() true, so only this check tells a broken body from one read
    // to its end.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

// Fixture with a scripted postal service and a fresh form for each test. The form is created after
// the base SetUp and released before the base TearDown, so it does not outlive what the base class
// prepared.
class Cep : public RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        postal.handler = [this](const testsupport::HttpRequestSeen& seen) {
            testsupport::HttpAnswer a;
            QString operacao, ns;
            const auto p = parametros(seen.body, operacao, ns);
            // The service is asked for the code without its hyphen: "01310-100" arrives as
            // "01310100" and gets one address, while another code gets an empty array. An
            // operation other than ConsultaCep is answered as an address search with two hits.
            if (operacao == "ConsultaCep")
                a.body =
                    p.at("cep") == "01310100" ? respostaRpc("ConsultaCep", {paulista}) : respostaRpc("ConsultaCep", {});
            else
                a.body = respostaRpc(
                    "ConsultaEndereco",
                    {paulista, {"3550308", "01311000", "Av Paulista par", "SP", "Sao Paulo", "Bela Vista"}});
            return a;
        };
        cep.reset(forms::Form::create<TF_CEP>(nullptr));
    }
    void TearDown() override {
        cep.reset();
        RegistryFixture::TearDown();
    }
    // The table name is pasted into the statement, so pass literals. std::get throws if the
    // database returns anything but a 64-bit integer.
    std::int64_t count(const char* table) {
        return std::get<std::int64_t>(value(std::string("SELECT COUNT(1) FROM ") + table));
    }
    Endereco paulista{"3550308", "01310100", "Avenida Paulista", "SP", "São Paulo", "Bela Vista"};
    std::unique_ptr<TF_CEP> cep;
};

// Follows one lookup from the request on the wire to Dados and the two local tables, then repeats
// it to show that known rows are not added twice.
TEST_F(Cep, AFoundCodeAddsItsCityThenItself) {
    EXPECT_EQ(cep->Consulta("01310-100"), 0);
    ASSERT_EQ(postal.requests.size(), 1u);
    const auto& seen = postal.requests[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/WS/ConsultaCepWS.dll/soap/IKQNCep");
    EXPECT_EQ(seen.header("soapaction"), "\"urn:U_KQN-IKQNCep#ConsultaCep\"");
    EXPECT_TRUE(seen.header("content-type").startsWith("text/xml; charset=utf-8"));
    QString operacao, ns;
    const auto p = parametros(seen.body, operacao, ns);
    EXPECT_EQ(operacao, "ConsultaCep");
    EXPECT_EQ(ns, "urn:U_KQN-IKQNCep");
    EXPECT_EQ(p.at("pHashAut"), "0123456789abcdef0123456789ABCDEF");
    EXPECT_EQ(p.at("cep"), "01310100");
    EXPECT_TRUE(p.at("pInfo").startsWith("SR:")) << p.at("pInfo").toStdString();

    const TDadosCEP& d = cep->Dados;
    EXPECT_EQ(d.CEP, "01310-100");
    EXPECT_EQ(d.Municipio, "São Paulo");
    EXPECT_EQ(d.CodigoMunicipio, "3550308");
    EXPECT_GE(d.IDCidade, 1000);
    EXPECT_EQ(count("ORVEX_FIN.CIDADE"), 1);
    EXPECT_EQ(count("ORVEX_FIN.CEP"), 1);
    // The service sends the municipality code as text; the table holds it as a number.
    EXPECT_EQ(value("SELECT CODIGO_MUNICIPIO_IBGE FROM ORVEX_FIN.CIDADE"), db::Value(std::int64_t(3550308)));
    // The postal-code row points to its city through the same id that the form leaves in
    // Dados.IDCidade.
    EXPECT_EQ(value("SELECT CODIGO_CIDADE FROM ORVEX_FIN.CEP WHERE CEP = '01310-100'"),
              db::Value(std::int64_t(d.IDCidade)));

    EXPECT_EQ(cep->Consulta("01310-100"), 0);
    EXPECT_EQ(count("ORVEX_FIN.CIDADE"), 1);
    EXPECT_EQ(count("ORVEX_FIN.CEP"), 1);
}

TEST_F(Cep, BadShapesUnknownCodesAndFailures) {
    // No hyphen, a hyphen one place early, a digit too many, empty text and an underscore: each
    // gives -1 before a request is made, as the empty request list shows.
    for (const char* bad : {"01310100", "0131-0100", "01310-1000", "", "01310_100"}) EXPECT_EQ(cep->Consulta(bad), -1);
    EXPECT_TRUE(postal.requests.empty());
    // This code has the right shape and does reach the service; -1 here comes from the empty array
    // in the reply.
    EXPECT_EQ(cep->Consulta("99999-999"), -1);

    // A fault or a reply that is not SOAP: 9.
    postal.handler = [](const testsupport::HttpRequestSeen&) {
        testsupport::HttpAnswer a;
        a.status = 500;
        a.body =
            "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
            "<SOAP-ENV:Fault><faultcode>Server</faultcode><faultstring>chave</faultstring></SOAP-ENV:Fault>"
            "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
        return a;
    };
    EXPECT_EQ(cep->Consulta("01310-100"), 9);
    postal.handler = [](const testsupport::HttpRequestSeen&) {
        testsupport::HttpAnswer a;
        a.body = "<html>";
        return a;
    };
    EXPECT_EQ(cep->Consulta("01310-100"), 9);
    // A good reply is restored first, so that the only thing failing in the next lookup is the
    // local insert.
    postal.handler = [this](const testsupport::HttpRequestSeen&) {
        testsupport::HttpAnswer a;
        a.body = respostaRpc("ConsultaCep", {paulista});
        return a;
    };
    // A failing write of the local tables keeps the service's answer.
    session->failOn = "insert into orvex_fin.cep";
    EXPECT_EQ(cep->Consulta("01310-100"), 0);
    EXPECT_EQ(cep->Dados.CEP, "01310-100");
    session->failOn.clear();

    // Moves the host away from the test server to a port where no reply is expected; a failed
    // connection gives 9 just as a fault does.
    settings::writeSettingsFile(
        {{"cep/host", "http://127.0.0.1:1"}, {"cep/access_key", "0123456789abcdef0123456789ABCDEF"}});
    EXPECT_EQ(cep->Consulta("01310-100"), 9);
}

TEST_F(Cep, MissingSettingsAreNamed) {
    forms::testing::ScriptedUi ui;
    // Each case pairs the settings written with the setting the message must name. In the third
    // case both are present, but a malformed key is reported under the key's name.
    const std::pair<std::map<std::string, std::string>, const char*> cases[] = {
        {{{"cep/access_key", "0123456789abcdef0123456789ABCDEF"}}, "cep/host"},
        {{{"cep/host", "http://127.0.0.1:1"}}, "cep/access_key"},
        {{{"cep/host", "http://127.0.0.1:1"}, {"cep/access_key", "xyz"}}, "cep/access_key"},
    };
    for (const auto& [values, name] : cases) {
        settings::writeSettingsFile(values);
        // The answer is queued before the call because the message appears while Consulta is still
        // running.
        ui.answer(forms::mrOk);
        EXPECT_EQ(cep->Consulta("01310-100"), 9);
        EXPECT_NE(ui.lastMessage().text.find(name), std::string::npos) << ui.lastMessage().text;
        // The first case holds a complete key and lacks the host, so this proves that the message
        // does not repeat the key.
        EXPECT_EQ(ui.lastMessage().text.find("0123456789abcdef"), std::string::npos);
    }
}

TEST_F(Cep, AddressSearchFillsTheGridAndThePickIsLookedUp) {
    forms::testing::ScriptedUi ui;
    // The script is registered first and runs while Pesquisa keeps the form modal, so it can fill
    // in the fields and press the buttons.
    ui.onModal("F_CEP", [&](forms::Form&) {
        cep->edtEnd->setText("Paulista");
        cep->edtUf->setText("SP");
        cep->spnLimite->setText("0");
        cep->B_Localiza->click();
        EXPECT_EQ(cep->grdResultados->rowCount(), 2);
        forms::testing::checkLayout(*cep, "TF_CEP_resultados.png");
        cep->B_OK->click();
    });
    EXPECT_EQ(cep->Pesquisa(), 0);
    // One request is the search, the other the lookup of the picked row. The result in Dados
    // therefore comes from ConsultaCep, not from the grid.
    ASSERT_EQ(postal.requests.size(), 2u);
    QString operacao, ns;
    const auto p = parametros(postal.requests[0].body, operacao, ns);
    EXPECT_EQ(operacao, "ConsultaEndereco");
    EXPECT_EQ(p.at("limit"), "0");
    EXPECT_EQ(p.at("endereco"), "Paulista");
    EXPECT_EQ(p.at("uf"), "SP");
    EXPECT_EQ(cep->Dados.CEP, "01310-100");

    // Cancelling returns -2 and leaves the request count at the two made before.
    ui.onModal("F_CEP", [&](forms::Form&) { cep->B_Cancela->click(); });
    EXPECT_EQ(cep->Pesquisa(), -2);
    EXPECT_EQ(postal.requests.size(), 2u);
}

}  // namespace
}  // namespace integrations::test
