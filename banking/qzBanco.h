#pragma once
// The bank of an account: its three-digit code, check digit and name.
#include <QString>

namespace banking {

class TqzBanco {
public:
    // The code fitted to 3 digits; "000" clears it (1 is stored as 001, 12345 as 345).
    void SetCodigo(const QString& codigo);
    const QString& Codigo() const { return codigo_; }
    // Modulo-11 check digit of the code (weights 2 to 9); empty when the code is.
    QString Digito() const;
    // The name the bank class gives, found through the bank registry.
    QString Nome() const;

    void Assign(const TqzBanco& ABanco) { SetCodigo(ABanco.codigo_); }

private:
    QString codigo_;
};

}  // namespace banking
