// The invoice-distribution port: rpc messages in SOAP 1.1 encoding, its plain
// message class and array, in-out and out parameters, and refused replies.
#include "tests/tmscontracts/FiscalFixture.h"

#include "platform/soap/Reader.h"
#include "platform/soap/Writer.h"
#include "tmscontracts/WS_MDE.h"

namespace fiscaltest {
namespace {

// Answers every request with the reply it holds and keeps the last request.
class FakeTransport : public soap::Transport {
public:
    // The assignment replaces the earlier request, so sentBody() speaks of the latest call only
    // and has to be checked before the next operation is invoked.
    QByteArray send(const soap::Request& request) override {
        last = request;
        return reply;
    }
    soap::Request last;
    // Stays in place after a call: a test that calls twice without a new answer() is served the
    // same bytes again.
    QByteArray reply;
};

class DistribuicaoNFe : public FiscalFixture {
public:
    // The base SetUp() has to run first, because it fills registries_ and scope() throws for a
    // unit that is not registered there. The client is built before any reply exists; answer()
    // changes transport_ later and the client still sees it.
    void SetUp() override {
        FiscalFixture::SetUp();
        client_ = std::make_unique<WS_MDE::IKQNClient>(scope(QStringLiteral("WS_MDE")), transport_);
    }
    // An rpc response of `operation` holding `accessors`.
    void answer(const QString& operation, const QString& accessors) {
        // The two-argument arg() fills %1 and %2 in one pass, so a percent sign inside the
        // accessors is not taken for a placeholder. The envelope declares xsd, xsi, SOAP-ENC and
        // NS2 up front, which lets the accessors use types such as NS2:NFeStruct without
        // declarations of their own.
        transport_.reply = QStringLiteral(
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
                               "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                               "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                               "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body "
                               "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><NS1:%1Response "
                               "xmlns:NS1=\"urn:U_KQN-IKQN\" xmlns:NS2=\"urn:U_KQN\">%2</NS1:%1Response>"
                               "</SOAP-ENV:Body></SOAP-ENV:Envelope>")
                               .arg(operation, accessors)
                               .toUtf8();
    }
    // What the last request carries inside its body, the port's prefix written {P}.
    QString sentBody() const {
        const soap::UnitScope& s = scope(QStringLiteral("WS_MDE"));
        QString text = QString::fromUtf8(transport_.last.body);
        // 11 is the length of "<soap:Body>", so begin points just behind the start tag. The cut
        // relies on the request holding that tag exactly so, without attributes.
        const qsizetype begin = text.indexOf(QStringLiteral("<soap:Body>")) + 11;
        text = text.mid(begin, text.indexOf(QStringLiteral("</soap:Body>")) - begin);
        // The prefix is chosen by the scope, so the expected texts name it {P} and hold whatever
        // prefix the unit gives the port's namespace.
        return text.replace(s.prefix(QStringLiteral("urn:U_KQN-IKQN")) + u':', QStringLiteral("{P}:"));
    }
    // Runs the call and demands a ReplyError. The path must match in full, while the reason need
    // only occur somewhere in the message. An exception of another type is not caught here and
    // fails the test by itself.
    void expectRefused(const std::function<void()>& call, const QString& path, const QString& reason) {
        try {
            call();
            ADD_FAILURE() << "not refused";
        } catch (const soap::ReplyError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_TRUE(e.reason().contains(reason)) << e.reason().toStdString();
        }
    }

    // Declared before client_, which works on it: members are destroyed in reverse order, so the
    // client goes first and the transport outlives it.
    FakeTransport transport_;
    std::unique_ptr<WS_MDE::IKQNClient> client_;
};

TEST_F(DistribuicaoNFe, RegistersItsPortAndTypesWithoutOptions) {
    // The whole list is compared, so an additional call or another order fails as well. An empty
    // argument shows as nothing between two commas, and no RegisterInvokeOptions call appears,
    // unlike in the unit of ICargas.
    EXPECT_EQ(scope(QStringLiteral("WS_MDE")).calls(),
              (QStringList{QStringLiteral("RegisterInterface(IKQN, urn:U_KQN-IKQN, utf-8, , )"),
                           QStringLiteral("RegisterDefaultSOAPAction(IKQN, urn:U_KQN-IKQN#%operationName%)"),
                           QStringLiteral("RegisterXSClass(NFeStruct, urn:U_KQN, NFeStruct, , -, ocDefault)"),
                           QStringLiteral("RegisterXSInfo(NFeStructArray, urn:U_KQN, NFeStructArray, )")}));
}

TEST_F(DistribuicaoNFe, StoredXmlIsAskedInRpcAndAnsweredWithAnUnsignedByte) {
    answer(QStringLiteral("XmlArmazenado"), QStringLiteral("<return xsi:type=\"xsd:unsignedByte\">255</return>"));
    // 255 is the largest value an unsigned byte holds, so this reads the upper end of the range;
    // the 300 further down lies just outside it.
    EXPECT_EQ(client_->XmlArmazenado(QStringLiteral("g1"), QStringLiteral("3526")), 255);
    EXPECT_EQ(transport_.last.soapAction, QStringLiteral("urn:U_KQN-IKQN#XmlArmazenado"));
    // Parameters travel in the order of the declaration, as elements without a prefix, each with
    // its own xsi:type. The request binds the schema namespace to xs while the replies here use
    // xsd; only the namespace counts, not the prefix.
    EXPECT_EQ(sentBody(), QStringLiteral("<{P}:XmlArmazenado soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/"
                                         "encoding/\"><grupo xsi:type=\"xs:string\">g1</grupo><chave "
                                         "xsi:type=\"xs:string\">3526</chave></{P}:XmlArmazenado>"));
    answer(QStringLiteral("XmlArmazenado"), QStringLiteral("<return xsi:type=\"xsd:unsignedByte\">300</return>"));
    // The arguments do not matter here, as the reply is fixed. The refusal names the element that
    // held the value and quotes the text it could not take.
    expectRefused([&] { client_->XmlArmazenado(QString(), QString()); },
                  QStringLiteral("/Envelope/Body/XmlArmazenadoResponse/return"), QStringLiteral("\"300\""));
}

TEST_F(DistribuicaoNFe, ReceivedInvoicesComeAsAnEncodedArrayOfPlainStructures) {
    // The second item carries a single member, which shows that a structure is read with members
    // missing and that the items keep the order of the reply.
    answer(QStringLiteral("ConsultaNotasDestinadas"),
           QStringLiteral("<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:NFeStruct[2]\">"
                          "<item xsi:type=\"NS2:NFeStruct\"><chave xsi:type=\"xsd:string\">K1</chave>"
                          "<nnf xsi:type=\"xsd:int\">15</nnf><email xsi:type=\"xsd:string\">a@b.c</email></item>"
                          "<item xsi:type=\"NS2:NFeStruct\"><situacao xsi:type=\"xsd:string\">100</situacao></item>"
                          "</return>"));
    // Holds quotes, which may stand unchanged in element text, and the three characters <&>, which
    // may not. The expected text therefore keeps the quotes and turns the rest into &lt;&amp;&gt;.
    const QString filtro = QStringLiteral("x' OR '1'='1 <&>");
    const WS_MDE::NFeStructArray notas =
        client_->ConsultaNotasDestinadas(QStringLiteral("g"), QStringLiteral("00.000/0001-00"),
                                         QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), 50, filtro);
    // Fatal on purpose: the lines below index both items and would read past the end of a shorter
    // array.
    ASSERT_EQ(notas.size(), 2u);
    EXPECT_EQ(notas[0]->chave(), QStringLiteral("K1"));
    EXPECT_EQ(notas[0]->nnf(), 15);
    EXPECT_EQ(notas[0]->email(), QStringLiteral("a@b.c"));
    EXPECT_EQ(notas[1]->situacao(), QStringLiteral("100"));
    // The filter is a text like any other: escaped, never part of the markup.
    EXPECT_TRUE(sentBody().contains(
        QStringLiteral("<customwhere xsi:type=\"xs:string\">x' OR '1'='1 &lt;&amp;&gt;</customwhere>")));
    EXPECT_TRUE(sentBody().contains(QStringLiteral("<limit xsi:type=\"xs:int\">50</limit>")));

    // A fresh structure writes all fourteen fields, in their order.
    const WS_MDE::NFeStruct vazia;
    const QString written = QString::fromUtf8(soap::Writer::element(scope(QStringLiteral("WS_MDE")), vazia));
    QStringList names;
    // Matches start tags only: after "<" it wants a prefix, so "</ns1:chave>" is passed over,
    // while "<ns1:chave>" and "<ns1:chave/>" both yield chave. The root element is left out
    // because its name has capitals, which [a-z]+ does not take.
    static const QRegularExpression field(QStringLiteral("<[a-z0-9]+:([a-z]+)(/>|>)"));
    for (auto it = field.globalMatch(written); it.hasNext();) names << it.next().captured(1);
    // Compared as a sequence, so a field that is missing, doubled or moved fails.
    EXPECT_EQ(names, (QStringList{"chave", "situacao", "serie", "dtautorizacao", "dtemissao", "dtcancelamento",
                                  "docdestinatario", "nomedestinatario", "cnpj", "nnf", "codnf", "xmldestinatario",
                                  "eventos", "email"}));
}

TEST_F(DistribuicaoNFe, InOutAndOutParametersAreReadBackFromTheReply) {
    // The reply lists the out parameter, the in-out one and the result together; each is found by
    // its element name and typed by its xsi:type.
    answer(QStringLiteral("AS_ApplyUpdates"),
           QStringLiteral("<ErrorCount xsi:type=\"xsd:int\">2</ErrorCount><OwnerData xsi:type=\"xsd:string\">novo"
                          "</OwnerData><return xsi:type=\"xsd:boolean\">true</return>"));
    soap::Variant ownerData(QStringLiteral("velho"));
    // Starts at -1 so that the 2 expected later can only come from the reply.
    std::int32_t errorCount = -1;
    const soap::Variant result =
        client_->AS_ApplyUpdates(QStringLiteral("prv"), soap::Variant(std::int32_t(7)), 10, ownerData, errorCount);
    EXPECT_EQ(result, soap::Variant(true));
    EXPECT_EQ(ownerData, soap::Variant(QStringLiteral("novo")));
    EXPECT_EQ(errorCount, 2);
    // The out parameter is not sent; the in-out one is.
    EXPECT_EQ(sentBody(), QStringLiteral("<{P}:AS_ApplyUpdates soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/"
                                         "encoding/\"><ProviderName xsi:type=\"xs:string\">prv</ProviderName><Delta "
                                         "xsi:type=\"xs:int\">7</Delta><MaxErrors xsi:type=\"xs:int\">10</MaxErrors>"
                                         "<OwnerData xsi:type=\"xs:string\">velho</OwnerData></{P}:AS_ApplyUpdates>"));

    // An operation without result still reads its in-out parameters; one without parameters sends none.
    answer(QStringLiteral("AS_Execute"), QStringLiteral("<Params xsi:type=\"xsd:double\">1.5</Params>"));
    // The two start out differently: params is null and gets its value from the reply, owner holds
    // 1 and is not mentioned there.
    soap::Variant params, owner(std::int32_t(1));
    client_->AS_Execute(QStringLiteral("prv"), QStringLiteral("update x"), params, owner);
    EXPECT_EQ(params, soap::Variant(1.5));
    // The reply to AS_Execute has no OwnerData element, so the caller's value stays as it was
    // instead of being cleared.
    EXPECT_EQ(owner, soap::Variant(std::int32_t(1)));
    answer(QStringLiteral("AS_GetProviderNames"), QString());
    // A response element without content is accepted, and the missing result comes back as a null
    // Variant rather than as an error.
    EXPECT_TRUE(client_->AS_GetProviderNames().isNull());
    EXPECT_EQ(sentBody(), QStringLiteral("<{P}:AS_GetProviderNames soap:encodingStyle=\"http://schemas.xmlsoap.org/"
                                         "soap/encoding/\"/>"));
}

TEST_F(DistribuicaoNFe, VariantsCarryArraysOfSimpleValues) {
    answer(QStringLiteral("AS_GetParams"),
           QStringLiteral("<OwnerData xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:anyType[3]\">"
                          "<item xsi:type=\"xsd:int\">4</item><item xsi:type=\"xsd:string\">d</item>"
                          "<item xsi:nil=\"true\"/></OwnerData><return xsi:type=\"xsd:string\">r</return>"));
    // Two items go out and three come back, so the comparison below shows that the caller's array
    // is replaced as a whole. The nil item becomes a null Variant and keeps its place.
    soap::Variant owner = soap::Variant::array({soap::Variant(std::int32_t(1)), soap::Variant(QStringLiteral("a"))});
    EXPECT_EQ(client_->AS_GetParams(QStringLiteral("prv"), owner), soap::Variant(QStringLiteral("r")));
    EXPECT_EQ(owner, soap::Variant::array(
                         {soap::Variant(std::int32_t(4)), soap::Variant(QStringLiteral("d")), soap::Variant()}));
    EXPECT_TRUE(sentBody().contains(
        QStringLiteral("<OwnerData xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
                       "xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xs:anyType[2]\"><item xsi:type=\"xs:int\">1"
                       "</item><item xsi:type=\"xs:string\">a</item></OwnerData>")))
        << sentBody().toStdString();
    // By now owner holds the array read from the reply, and an array is refused as an item when
    // the value is built, before anything is written.
    EXPECT_THROW(soap::Variant::array({owner}), soap::ValueError);
    // An array inside an array is no simple value.
    answer(QStringLiteral("AS_GetParams"),
           QStringLiteral("<OwnerData xsi:type=\"SOAP-ENC:Array\"><item xsi:type=\"xsd:int\">4</item>"
                          "<item xsi:type=\"SOAP-ENC:Array\"/></OwnerData>"));
    // Item positions in a path count from zero, so item[1] is the second item, the nested array.
    // The reason spells the type as namespace#name, independent of the prefix in the reply.
    expectRefused([&] { client_->AS_GetParams(QStringLiteral("prv"), owner); },
                  QStringLiteral("/Envelope/Body/AS_GetParamsResponse/OwnerData/item[1]"),
                  QStringLiteral("xsi:type http://schemas.xmlsoap.org/soap/encoding/#Array"));
}

TEST_F(DistribuicaoNFe, StructuresInVariantsAndFaultsAreRefused) {
    answer(QStringLiteral("AS_GetParams"),
           QStringLiteral("<OwnerData xsi:type=\"NS2:NFeStruct\"><chave>K</chave></OwnerData>"
                          "<return xsi:type=\"xsd:string\">r</return>"));
    soap::Variant owner;
    expectRefused([&] { client_->AS_GetParams(QStringLiteral("prv"), owner); },
                  QStringLiteral("/Envelope/Body/AS_GetParamsResponse/OwnerData"),
                  QStringLiteral("xsi:type urn:U_KQN#NFeStruct"));
    // The refused reply left the in-out argument untouched: it is null as before the call,
    // although the result element after it was well formed.
    EXPECT_TRUE(owner.isNull());
    // Values given by reference are not followed; a result comes once.
    answer(QStringLiteral("AS_GetParams"), QStringLiteral("<return href=\"#id1\"/>"));
    expectRefused([&] { client_->AS_GetParams(QStringLiteral("prv"), owner); },
                  QStringLiteral("/Envelope/Body/AS_GetParamsResponse/return"), QStringLiteral("href"));
    answer(QStringLiteral("AS_GetParams"), QStringLiteral("<OwnerData href=\"#id1\"/>"));
    expectRefused([&] { client_->AS_GetParams(QStringLiteral("prv"), owner); },
                  QStringLiteral("/Envelope/Body/AS_GetParamsResponse/OwnerData"), QStringLiteral("href"));
    answer(QStringLiteral("XmlArmazenado"), QStringLiteral("<return xsi:type=\"xsd:unsignedByte\">1</return>"
                                                           "<return xsi:type=\"xsd:unsignedByte\">2</return>"));
    expectRefused([&] { client_->XmlArmazenado(QStringLiteral("g"), QStringLiteral("k")); },
                  QStringLiteral("/Envelope/Body/XmlArmazenadoResponse/return"), QStringLiteral("repeated"));
    // Written out by hand because answer() wraps its content in an operation's response element,
    // whereas a fault stands directly in the body.
    transport_.reply = QByteArrayLiteral(
        "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>grupo desconhecido"
        "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>");
    // expectRefused() cannot serve here, as it waits for a ReplyError; a fault arrives as
    // soap::Fault and carries the server's own text.
    try {
        client_->XmlArmazenado(QStringLiteral("g"), QStringLiteral("k"));
        ADD_FAILURE() << "no fault";
    } catch (const soap::Fault& fault) {
        EXPECT_EQ(fault.faultString(), QStringLiteral("grupo desconhecido"));
    }
}

}  // namespace
}  // namespace fiscaltest
