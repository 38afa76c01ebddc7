#pragma once
// Failures of the SOAP layer. Every refusal is a soap::Error; a reply that is
// a SOAP fault is thrown as soap::Fault.
#include <QString>

#include <stdexcept>

namespace soap {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A registration the registries refuse (duplicate, unknown, after sealing).
class RegistrationError : public Error {
public:
    using Error::Error;
};

// A message the writer refuses to write.
class WriteError : public Error {
public:
    using Error::Error;
};

// A value refused by its kind (decimal or date-time text, setter misuse).
class ValueError : public Error {
public:
    using Error::Error;
};

// A reply the reader refuses; path names the element, as
// "/Envelope/Body/OpResponse/OpResult/Objeto".
class ReplyError : public Error {
public:
    ReplyError(const QString& path, const QString& reason)
        : Error(
              QStringLiteral("Invalid SOAP reply at %1: %2").arg(path.isEmpty() ? QStringLiteral("/") : path, reason)),
          path_(path),
          reason_(reason) {}
    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }

private:
    QString path_;
    QString reason_;
};

// A SOAP fault sent by the service (SOAP 1.1 faultcode/faultstring/faultactor/
// detail, or the SOAP 1.2 Code/Reason/Node/Detail read into the same fields).
class Fault : public Error {
public:
    Fault(QString code, QString string, QString actor, QString detail)
        : Error(QStringLiteral("SOAP fault %1: %2").arg(code, string)),
          code_(std::move(code)),
          string_(std::move(string)),
          actor_(std::move(actor)),
          detail_(std::move(detail)) {}
    const QString& faultCode() const { return code_; }
    const QString& faultString() const { return string_; }
    const QString& faultActor() const { return actor_; }
    const QString& detail() const { return detail_; }

private:
    QString code_;
    QString string_;
    QString actor_;
    QString detail_;
};

}  // namespace soap
