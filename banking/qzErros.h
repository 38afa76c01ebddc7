#pragma once
// Failures of the collection component: exceptions carrying a Portuguese message.
#include <QString>
#include <stdexcept>

namespace banking {

class EqzCobranca : public std::runtime_error {
public:
    explicit EqzCobranca(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& Mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// A text that had to be a number was not.
class EConvertError : public EqzCobranca {
public:
    using EqzCobranca::EqzCobranca;
};

// A list index outside the list.
class EListError : public EqzCobranca {
public:
    using EqzCobranca::EqzCobranca;
};

// Raised by a bank class for an operation it does not offer; the registry turns it
// into the caller's own "not available" message.
class EOperacaoIndisponivel : public EqzCobranca {
public:
    using EqzCobranca::EqzCobranca;
};

}  // namespace banking
