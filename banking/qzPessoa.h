#pragma once
// A person of a slip (payer, guarantor) and the assignor.
#include "banking/qzContaBancaria.h"
#include "banking/qzEndereco.h"
#include "banking/qzTipos.h"

#include <QString>

namespace banking {

class TqzPessoa {
public:
    TTipoInscricao TipoInscricao = tiPessoaFisica;
    QString NumeroCPFCGC;
    QString Nome;
    QString EnderecoCedente;
    QString RazaoSocial;
    TqzEndereco Endereco;
    TqzContaBancaria ContaBancaria;

    // Copies every property of the person (on an assignor, only its person part).
    void Assign(const TqzPessoa& APessoa) { *this = APessoa; }
};

class TqzCedente : public TqzPessoa {
public:
    QString CodigoConvenio;
    QString IdentificacaoEmpresa;
    QString CodigoEmpresaBanco;
    QString CodigoCedente;
    QString DigitoCodigoCedente;
    QString LinhaDigitavelRecibPagador;
    // The assignor code has 7 positions (bank 104).
    bool Cedente7posicoes = false;

    void Assign(const TqzCedente& ACedente) { *this = ACedente; }
};

}  // namespace banking
