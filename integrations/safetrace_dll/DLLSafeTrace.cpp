// DLLSafeTrace.so: the small outside library through which the cargo-tracking
// service is reached. Its one export, envioXML, posts the traceability text
// as the "xml" operation of the service's port LeitorCarnesWS (document
// style, SOAP 1.1; the account user travels as codigoEmpresa) and answers
// the service's reply, or a text holding "FALHA" and the reason when the call
// fails. Texts are byte strings in the locale's encoding. The reply stays
// valid until the next call; the caller copies it.
#include "host/InstallationSettings.h"
#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <exception>
#include <string>

namespace {

// The service's namespace (its package address) is an installation setting.
QString namespaceServico() {
    const QString ns = QString::fromStdString(settings::setting("safetrace/namespace")).trimmed();
    return ns.isEmpty() ? QStringLiteral("http://tempuri.org/") : ns;
}

QString texto(const char* bytes) { return bytes ? QString::fromLocal8Bit(bytes) : QString(); }

QByteArray envelope(const QString& ns, const QString& xml, const QString& usuario, const QString& senha) {
    QByteArray corpo;
    QXmlStreamWriter w(&corpo);
    w.writeStartDocument();
    w.writeNamespace(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("SOAP-ENV"));
    w.writeStartElement(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("Envelope"));
    w.writeStartElement(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("Body"));
    w.writeNamespace(ns, QStringLiteral("NS1"));
    w.writeStartElement(ns, QStringLiteral("xml"));
    w.writeTextElement(QStringLiteral("xml"), xml);
    w.writeTextElement(QStringLiteral("codigoEmpresa"), usuario);
    w.writeTextElement(QStringLiteral("senha"), senha);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return corpo;
}

// The text of the reply's return element, or of its fault string.
QString resposta(const QByteArray& corpo) {
    QXmlStreamReader r(corpo);
    int profundidadeResposta = -1;
    int profundidade = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++profundidade;
            if (r.name() == u"faultstring")
                return QStringLiteral("FALHA: ") + r.readElementText(QXmlStreamReader::IncludeChildElements);
            if (r.name() == u"xmlResponse") profundidadeResposta = profundidade;
            else if (profundidadeResposta > 0 && profundidade == profundidadeResposta + 1)
                return r.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (r.isEndElement()) {
            --profundidade;
        }
    }
    if (r.hasError()) return QStringLiteral("FALHA: resposta inválida do WebService: ") + r.errorString();
    return QStringLiteral("FALHA: resposta sem retorno do WebService");
}

std::string ultimaResposta;

}  // namespace

extern "C" __attribute__((visibility("default"))) const char* envioXML(const char* url, const char* xml,
                                                                       const char* usuario, const char* senha) {
    QString retorno;
    try {
        const QString ns = namespaceServico();
        net::Request pedido;
        pedido.url = QUrl(texto(url));
        pedido.headers.append(qMakePair(QByteArray("SOAPAction"), QByteArray("\"\"")));
        net::HttpClient cliente;
        const net::Reply r = cliente.post(pedido, envelope(ns, texto(xml), texto(usuario), texto(senha)),
                                          "text/xml; charset=utf-8", "text/xml");
        retorno = resposta(r.body);
    } catch (const std::exception& e) {
        retorno = QStringLiteral("FALHA: ") + QString::fromUtf8(e.what());
    } catch (...) {
        retorno = QStringLiteral("FALHA: erro desconhecido");
    }
    ultimaResposta = retorno.toLocal8Bit().toStdString();
    return ultimaResposta.c_str();
}
