// Replies of the fixture unit: results, absent and nil results, faults, nil
// and unknown elements, the client over a transport, and every refusal with
// the path of the element; after each refusal nothing read is left alive.
#include "tests/platform/soap/SoapFixture.h"

namespace soapfixture {
namespace {

using SoapReplies = SoapFixture;

// Wraps a result in the response element of BuscarVeiculo; an empty text gives a response without
// a result. The {P} placeholders stay in place for reply() to replace.
QString vehicleResponse(const QString& result) {
    return QStringLiteral("<{P}:BuscarVeiculoResponse>%1</{P}:BuscarVeiculoResponse>").arg(result);
}

TEST_F(SoapReplies, ResultsAbsentAndNilResultsAndUnknownElements) {
    // Operation 1 is BuscarVeiculo, so the response and the result must carry that name. The
    // template argument makes the reader hand back an owned object.
    const auto read = [&](const QString& body) {
        return soap::Reader::reply<std::unique_ptr<RetornoOfVeiculo2>>(scope(), IFrota::staticInterfaceInfo(), 1,
                                                                       reply(body));
    };
    // An absent result and a nil one both come back as a null pointer; neither is an error.
    EXPECT_EQ(read(vehicleResponse(QString())), nullptr);
    EXPECT_EQ(read(vehicleResponse(QStringLiteral("<{P}:BuscarVeiculoResult xsi:nil=\"true\"/>"))), nullptr);

    // Unknown elements stand in three places and are skipped: before the result, among its
    // properties and between the items of an array. The numbers use less common spellings that are
    // still valid: 200 with spaces around it, +07 for 7, -1.5E3 for -1500 and INF for infinity.
    const auto full = read(vehicleResponse(QStringLiteral(
        "<{P}:Ignorado><x>1</x></{P}:Ignorado>"
        "<{P}:BuscarVeiculoResult><{V}:CodigoMensagem> 200 </{V}:CodigoMensagem><{V}:Novo>added later</{V}:Novo>"
        "<{V}:Mensagem xsi:nil=\"true\"/><{V}:Objeto xsi:type=\"{F}:Veiculo\"><{F}:Dono xsi:nil=\"true\"/>"
        "<{F}:Eixos>+07</{F}:Eixos><{F}:Extra xsi:type=\"xs:dateTime\">2024-01-31T23:59:59Z</{F}:Extra>"
        "<{F}:Placa>XYZ</{F}:Placa><{F}:Reboques><{F}:Veiculo/><{F}:Outro/><{F}:Veiculo><{F}:Tara>INF</{F}:Tara>"
        "</{F}:Veiculo></{F}:Reboques><{F}:Tara>-1.5E3</{F}:Tara></{V}:Objeto><{V}:Status>1</{V}:Status>"
        "</{P}:BuscarVeiculoResult>")));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->CodigoMensagem(), 200);
    // By its value a nil text looks like an empty one, but the flag shows that the element was
    // there. DataRetorno was not sent and so has no flag.
    EXPECT_TRUE(full->Mensagem_Specified());
    EXPECT_TRUE(full->Mensagem().isEmpty());
    EXPECT_FALSE(full->DataRetorno_Specified());
    EXPECT_TRUE(full->Status());
    const Veiculo2* v = full->Objeto();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(&v->typeInfo(), &Veiculo2::staticTypeInfo());  // xsi:type names the XML type: the type class wins
    EXPECT_TRUE(v->Dono_Specified());
    EXPECT_EQ(v->Dono(), nullptr);
    EXPECT_EQ(v->Eixos(), 7);
    EXPECT_EQ(v->Extra(), soap::Variant::dateTime(QStringLiteral("2024-01-31T23:59:59Z")));
    EXPECT_EQ(v->Placa(), QStringLiteral("XYZ"));
    // The unknown Outro between the two trailers takes no position, so the second Veiculo is found
    // at index 1.
    ASSERT_EQ(v->Reboques().size(), 2u);
    EXPECT_FALSE(v->Reboques()[0]->Tara_Specified());
    EXPECT_EQ(v->Reboques()[1]->Tara(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(v->Tara(), -1500.0);
    EXPECT_FALSE(v->Ativo_Specified());

    // Nil on nillable values: empty or zero, and given.
    const auto nils = readVehicleReply(
        xml("<{F}:Extra xsi:nil=\"1\"/><{F}:Fabricacao xsi:nil=\"true\"/><{F}:Foto xsi:nil=\"true\"/>"
            "<{F}:Placa xsi:nil=\"true\"/><{F}:Tags xsi:nil=\"true\"/><{F}:Valores><{A}:anyType xsi:nil=\"true\"/>"
            "<{A}:anyType>plain</{A}:anyType></{F}:Valores>"));
    const Veiculo2& n = *nils->Objeto();
    // xsi:nil is a boolean, for which 1 means the same as true; Extra is sent with the first
    // spelling, the other elements with the second.
    EXPECT_TRUE(n.Extra_Specified() && n.Extra().isNull());
    EXPECT_TRUE(n.Fabricacao_Specified() && !n.Fabricacao());
    EXPECT_TRUE(n.Foto_Specified() && n.Foto().isEmpty());
    EXPECT_TRUE(n.Placa_Specified() && n.Placa().isEmpty());
    EXPECT_TRUE(n.Tags_Specified() && n.Tags().empty());
    ASSERT_EQ(n.Valores().size(), 2u);
    // Without an xsi:type nothing says what an anyType holds, so its text is kept as a string.
    EXPECT_EQ(n.Valores()[1], soap::Variant(QStringLiteral("plain")));
}

TEST_F(SoapReplies, AFaultIsThrownAsSoapFault) {
    const QByteArray soap11 = reply(
        QStringLiteral("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Carga não encontrada</faultstring>"
                       "<detail><erro>42</erro></detail></soap:Fault>"));
    try {
        soap::Reader::reply<std::unique_ptr<RetornoOfVeiculo2>>(scope(), IFrota::staticInterfaceInfo(), 1, soap11);
        FAIL() << "no fault";
    } catch (const soap::Fault& f) {
        EXPECT_EQ(f.faultCode(), QStringLiteral("soap:Server"));
        EXPECT_EQ(f.faultString(), QStringLiteral("Carga não encontrada"));
        // The detail is reduced to the text inside it: the erro element is gone and its 42
        // remains.
        EXPECT_EQ(f.detail(), QStringLiteral("42"));
    }
    // The newer envelope has its own namespace and keeps the code in Code/Value and the text in
    // Reason/Text. It ends in the same exception type, so a caller need not know which version
    // answered.
    const QByteArray soap12 =
        "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><e:Fault><e:Code><e:Value>e:Sender"
        "</e:Value></e:Code><e:Reason><e:Text xml:lang=\"pt\">Recusado</e:Text></e:Reason></e:Fault></e:Body>"
        "</e:Envelope>";
    try {
        // This way of reading expects no result, yet the fault is still thrown, so a caller that
        // wants nothing back learns of the failure too.
        soap::Reader::replyWithoutResult(scope(), IFrota::staticInterfaceInfo(), 2, soap12);
        FAIL() << "no fault";
    } catch (const soap::Fault& f) {
        // The code is kept as it was written, prefix included.
        EXPECT_EQ(f.faultCode(), QStringLiteral("e:Sender"));
        EXPECT_EQ(f.faultString(), QStringLiteral("Recusado"));
    }
}

// Takes the place of the network: send() keeps a copy of the request and returns whatever answer
// holds. A test sets answer before a call and looks at sent after it.
class ScriptedTransport : public soap::Transport {
public:
    QByteArray send(const soap::Request& request) override {
        sent.push_back(request);
        return answer;
    }
    std::vector<soap::Request> sent;
    QByteArray answer;
};

TEST_F(SoapReplies, TheClientSendsTheRequestAndReadsTheWholeReply) {
    ScriptedTransport transport;
    // The client is built once, before there is an answer, and goes on using this transport, so
    // each new answer is what the next call reads. The transport is declared first and therefore
    // outlives the client.
    IFrotaClient client(scope(), transport);
    transport.answer = reply(QStringLiteral(
        "<{P}:ListarVeiculosResponse><{P}:ListarVeiculosResult><{V}:Objeto><{V}:Itens><{F}:Veiculo><{F}:Eixos>5"
        "</{F}:Eixos></{F}:Veiculo></{V}:Itens><{V}:NumeroTotalDeRegistro>1</{V}:NumeroTotalDeRegistro></{V}:Objeto>"
        "</{P}:ListarVeiculosResult></{P}:ListarVeiculosResponse>"));
    const auto page = client.ListarVeiculos();
    // One call sends one message, and stopping here keeps the checks of sent[0] from reading past
    // the end.
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(transport.sent[0].soapAction, QStringLiteral("http://tempuri.org/IFrota/ListarVeiculos"));
    EXPECT_EQ(transport.sent[0].operation, QStringLiteral("ListarVeiculos"));
    ASSERT_TRUE(page && page->Objeto());
    EXPECT_EQ(page->Objeto()->NumeroTotalDeRegistro(), 1);
    EXPECT_EQ(page->Objeto()->Itens().at(0)->Eixos(), 5);

    transport.answer =
        reply(QStringLiteral("<{P}:ContarVeiculosResponse><{P}:ContarVeiculosResult>12</{P}:ContarVeiculosResult>"
                             "</{P}:ContarVeiculosResponse>"));
    EXPECT_EQ(client.ContarVeiculos(), 12);

    transport.answer = reply(QStringLiteral(
        "<{P}:AgruparVeiculosResponse><{P}:AgruparVeiculosResult><{V}:Objeto><{A}:int>3</{A}:int><{A}:int>4</{A}:int>"
        "</{V}:Objeto></{P}:AgruparVeiculosResult></{P}:AgruparVeiculosResponse>"));
    const auto grouped = client.AgruparVeiculos(ArrayOfint{1}, ArrayOfVeiculo{});
    // The result comes from the scripted answer, not from the 1 that was sent. The extra
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(grouped->Objeto(), (ArrayOfint{3, 4}));
}

TEST_F(SoapReplies, ADeepMessageIsFreedWhole) {
    QString members;
    // Opens 40 levels, each with a complete Dono and Capacidade inside it, and leaves Veiculo and
    // Reboques open; the second loop closes them from the inside out.
    for (int i = 0; i < 40; ++i)
        members += QStringLiteral("<{F}:Reboques><{F}:Veiculo><{F}:Dono/><{F}:Capacidade>1</{F}:Capacidade>");
    for (int i = 0; i < 40; ++i) members += QStringLiteral("</{F}:Veiculo></{F}:Reboques>");
    soap::Limits limits;
    // The 40 levels nest two elements each, so 80 in all, besides those around them; 200 leaves
    // room for both.
    limits.maxDepth = 200;
    auto deep = readVehicleReply(xml(members), limits);
    // Each level holds three objects: the vehicle, its Dono and its Capacidade, so 40 * 3 = 120.
    // The other 2 are the reply object and its Objeto. Freeing the reply must bring the count down
    // by all 122.
    EXPECT_EQ(soap::Remotable::liveCount(), liveAtStart_ + 2 + 40 * 3);
    deep.reset();
    EXPECT_EQ(soap::Remotable::liveCount(), liveAtStart_);
}

struct BrokenReply {
    const char* label;
    QByteArray bytes;  // a whole reply, or empty to use `objectMembers`
    // Members to place inside Objeto. When this is set, message holds just the end of the expected
    // text, beginning with the path below Objeto; when it is null, bytes is the whole reply and
    // message is complete.
    const char* objectMembers;
    const char* message;
    soap::Limits limits;
};

soap::Limits limitsOf(int depth, qsizetype text) {
    soap::Limits l;
    l.maxDepth = depth;
    l.maxTextLength = text;
    return l;
}

// The limit to change is chosen by a pointer to member, so one helper serves several limits: with
// maxObjects and 5 it sets that one and leaves the rest at their defaults.
soap::Limits limitOf(std::size_t soap::Limits::*limit, std::size_t value) {
    soap::Limits l;
    l.*limit = value;
    return l;
}

TEST_F(SoapReplies, MalformedRepliesAreRefusedNamingThePathAndLeaveNothingAlive) {
    const QString objeto = QStringLiteral("/Envelope/Body/BuscarVeiculoResponse/BuscarVeiculoResult/Objeto");
    // Something is read before each fault, so that the refusal has objects to free.
    const char* before = "<{F}:Motoristas><{F}:Pessoa><{F}:Documento>x</{F}:Documento></{F}:Pessoa></{F}:Motoristas>";
    // The limits count the surrounding parts too. With a depth of 8, Envelope to Objeto take 5
    // levels, then Reboques, Veiculo and Reboques reach 8, and the inner Veiculo is one too many.
    // With 5 objects, the result, its Objeto and the Pessoa read first make 3, so Veiculo[0] and
    // Veiculo[1] fit and Veiculo[2] is refused. Indexes in the paths start at 0, which is why an
    // array limit of 3 fails at Veiculo[3].
    const BrokenReply cases[] = {
        {"malformed",
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>",
         nullptr,
         "Invalid SOAP reply at /Envelope/Body: malformed XML at line 1, column 81: Premature end of document.",
         {}},
        {"empty",
         "",
         nullptr,
         "Invalid SOAP reply at /: malformed XML at line 1, column 0: Premature end of document.",
         {}},
        {"DTD",
         "<!DOCTYPE a [<!ENTITY e \"x\">]><a/>",
         nullptr,
         "Invalid SOAP reply at /: a DTD is not allowed in a reply",
         {}},
        {"no envelope", "<Envelope/>", nullptr, "Invalid SOAP reply at /: no SOAP envelope (found Envelope)", {}},
        {"no body",
         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header/></s:Envelope>",
         nullptr,
         "Invalid SOAP reply at /Envelope: no SOAP body",
         {}},
        {"another response", "", nullptr, nullptr, {}},
        {"bad int",
         "",
         "<{F}:Reboques><{F}:Veiculo/><{F}:Veiculo><{F}:Eixos>1x</{F}:Eixos></{F}:Veiculo></{F}:Reboques>",
         "/Reboques/Veiculo[1]/Eixos: \"1x\" is not an int",
         {}},
        {"int out of range", "", "<{F}:Eixos>2147483648</{F}:Eixos>", "/Eixos: \"2147483648\" is not an int", {}},
        {"bad decimal", "", "<{F}:Capacidade>1.2.3</{F}:Capacidade>", "/Capacidade: \"1.2.3\" is not a decimal", {}},
        {"bad dateTime",
         "",
         "<{F}:Fabricacao>2023-02-29T00:00:00</{F}:Fabricacao>",
         "/Fabricacao: \"2023-02-29T00:00:00\" is not a dateTime",
         {}},
        {"bad boolean", "", "<{F}:Ativo>yes</{F}:Ativo>", "/Ativo: \"yes\" is not a boolean", {}},
        {"bad base64", "", "<{F}:Foto>abc</{F}:Foto>", "/Foto: the text is not base64", {}},
        {"unknown enumeration text",
         "",
         "<{F}:Tipos><{E}:TipoVeiculo>Poupanca</{E}:TipoVeiculo></{F}:Tipos>",
         "/Tipos/TipoVeiculo[0]: unknown enumeration text \"Poupanca\" (enumeration TipoVeiculo)",
         {}},
        {"nil on a value that is not nillable",
         "",
         "<{F}:Eixos xsi:nil=\"true\"/>",
         "/Eixos: nil where the value is not nillable",
         {}},
        {"nil item of a value array",
         "",
         "<{F}:Tipos><{E}:TipoVeiculo xsi:nil=\"true\"/></{F}:Tipos>",
         "/Tipos/TipoVeiculo[0]: nil where the value is not nillable",
         {}},
        {"unknown xsi:type of a value",
         "",
         "<{F}:Extra xsi:type=\"xs:duration\">P1D</{F}:Extra>",
         "/Extra: unknown xsi:type http://www.w3.org/2001/XMLSchema#duration",
         {}},
        {"unknown xsi:type of an object",
         "",
         "<{F}:Dono xsi:type=\"{F}:Nada\"/>",
         "/Dono: unknown xsi:type http://schemas.datacontract.org/2004/07/Fixture.Frota#Nada",
         {}},
        {"xsi:type of another class",
         "",
         "<{F}:Dono xsi:type=\"{F}:Veiculo\"/>",
         "/Dono: xsi:type http://schemas.datacontract.org/2004/07/Fixture.Frota#Veiculo is not a Pessoa2",
         {}},
        {"repeated single element",
         "",
         "<{F}:Placa>a</{F}:Placa><{F}:Placa>b</{F}:Placa>",
         "/Placa: the element is repeated",
         {}},
        {"element inside a value",
         "",
         "<{F}:Placa><b>x</b></{F}:Placa>",
         "/Placa: an element where a value was expected",
         {}},
        {"nesting past the limit", "",
         "<{F}:Reboques><{F}:Veiculo><{F}:Reboques><{F}:Veiculo/></{F}:Reboques>"
         "</{F}:Veiculo></{F}:Reboques>",
         "/Reboques/Veiculo[0]/Reboques: the reply nests deeper than 8 elements", limitsOf(8, 100)},
        {"nesting past the limit in a skipped element", "", "<{F}:Novo><a><b><c><d><e/></d></c></b></a></{F}:Novo>",
         ": the reply nests deeper than 8 elements", limitsOf(8, 100)},
        {"text past its limit", "", "<{F}:Placa>12345678901</{F}:Placa>", "/Placa: a text longer than 10 characters",
         limitsOf(100, 10)},
        {"an array past its limit", "",
         "<{F}:Reboques><{F}:Veiculo/><{F}:Veiculo/><{F}:Veiculo/><{F}:Veiculo/></{F}:Reboques>",
         "/Reboques/Veiculo[3]: an array of more than 3 items", limitOf(&soap::Limits::maxArrayItems, 3)},
        {"an array of values past its limit", "",
         "<{F}:Tipos><{E}:TipoVeiculo>Tracao</{E}:TipoVeiculo><{E}:TipoVeiculo>Tracao</{E}:TipoVeiculo></{F}:Tipos>",
         "/Tipos/TipoVeiculo[1]: an array of more than 1 items", limitOf(&soap::Limits::maxArrayItems, 1)},
        {"objects past their limit", "",
         "<{F}:Reboques><{F}:Veiculo/><{F}:Veiculo/><{F}:Veiculo/><{F}:Veiculo/></{F}:Reboques>",
         "/Reboques/Veiculo[2]: a reply of more than 5 objects", limitOf(&soap::Limits::maxObjects, 5)},
        {"properties past their limit", "", "<{F}:Reboques><{F}:Veiculo/><{F}:Veiculo/></{F}:Reboques>",
         "/Reboques/Veiculo[0]: a reply whose objects carry more than 30 properties",
         limitOf(&soap::Limits::maxProperties, 30)},
        {"a byte out of its range",
         "",
         "<{F}:Extra xsi:type=\"xs:byte\">256</{F}:Extra>",
         "/Extra: \"256\" is not an xs:byte",
         {}},
        {"a negative unsignedInt",
         "",
         "<{F}:Extra xsi:type=\"xs:unsignedInt\">-1</{F}:Extra>",
         "/Extra: \"-1\" is not an xs:unsignedInt",
         {}},
        {"an unsignedShort out of its range",
         "",
         "<{F}:Extra xsi:type=\"xs:unsignedShort\">65536</{F}:Extra>",
         "/Extra: \"65536\" is not an xs:unsignedShort",
         {}},
        {"an int out of its range",
         "",
         "<{F}:Extra xsi:type=\"xs:int\">2147483648</{F}:Extra>",
         "/Extra: \"2147483648\" is not an xs:int",
         {}},
    };
    for (const BrokenReply& c : cases) {
        SCOPED_TRACE(c.label);
        QByteArray bytes = c.bytes;
        QString expected = QString::fromUtf8(c.message ? c.message : "");
        // This row's reply has to be built with the fixture's reply(), so the row is recognised by
        // its label and both texts are filled in here. It answers operation 0 while operation 1 is
        // being read.
        if (QByteArray(c.label) == "another response") {
            bytes = reply(QStringLiteral("<{P}:SalvarVeiculoResponse/>"));
            expected = QStringLiteral(
                "Invalid SOAP reply at /Envelope/Body: SalvarVeiculoResponse where "
                "BuscarVeiculoResponse was expected");
        } else if (c.objectMembers) {
            // Both places are filled in one pass: first a valid Motoristas, then the broken
            // members, so the reader has already built objects when it meets the fault.
            bytes = reply(vehicleResponse(QStringLiteral("<{P}:BuscarVeiculoResult><{V}:Objeto>%1%2</{V}:Objeto>"
                                                         "</{P}:BuscarVeiculoResult>")
                                              .arg(QString::fromUtf8(before), QString::fromUtf8(c.objectMembers))));
            // Puts the row's ending behind the common path: an ending that starts with /Eixos
            // gives the full path from Envelope through Objeto down to Eixos.
            expected = QStringLiteral("Invalid SOAP reply at ") + objeto + expected;
        }
        try {
            soap::Reader::reply<std::unique_ptr<RetornoOfVeiculo2>>(scope(), IFrota::staticInterfaceInfo(), 1, bytes,
                                                                    c.limits);
            ADD_FAILURE() << "read";
        } catch (const soap::ReplyError& e) {
            EXPECT_EQ(e.message(), expected);
        }
        // Checked after every row, once the exception has left the reader: the result, the Objeto
        // and the Pessoa built before the fault must be gone. Something left over would also show
        // in the rows that follow.
        EXPECT_EQ(soap::Remotable::liveCount(), liveAtStart_);
    }
    // A repeated result, and trailing garbage after a complete result.
    EXPECT_THROW(soap::Reader::reply<std::int32_t>(
                     scope(), IFrota::staticInterfaceInfo(), 5,
                     reply(QStringLiteral(
                         "<{P}:ContarVeiculosResponse><{P}:ContarVeiculosResult>1</{P}:ContarVeiculosResult>"
                         "<{P}:ContarVeiculosResult>2</{P}:ContarVeiculosResult></{P}:ContarVeiculosResponse>"))),
                 soap::ReplyError);
    QByteArray trailing = reply(QStringLiteral("<{P}:ContarVeiculosResponse/>"));
    // XML allows a single root element, so this second one makes the bytes malformed. To refuse it
    // the reader has to go on to the end of the input and not stop once it has its response.
    trailing += "<more/>";
    EXPECT_THROW(soap::Reader::reply<std::int32_t>(scope(), IFrota::staticInterfaceInfo(), 5, trailing),
                 soap::ReplyError);
}

}  // namespace
}  // namespace soapfixture
