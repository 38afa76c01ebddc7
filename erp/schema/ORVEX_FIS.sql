-- Schema ORVEX_FIS: companies and fiscal records.
-- One table per block, one column per line.

CREATE TABLE ORVEX_FIS.EMPRESA (
    CODIGO_EMPRESA NUMBER(5) NOT NULL,
    RAZAO_SOCIAL VARCHAR2(100),
    CGC VARCHAR2(20),
    CEP VARCHAR2(10),
    RAMO_ATIVIDADE VARCHAR2(10),
    LOGOTIPO BLOB,
    SMTP VARCHAR2(100),
    POP3 VARCHAR2(100),
    PORTA NUMBER(5),
    MAIL_FATURAMENTO_SAIDA VARCHAR2(100),
    SENHA_FATURAMENTO VARCHAR2(100),
    UTILIZA_AUTENTICACAO_SERVIDOR NUMBER(1),
    POSSUI_CONEXAO_SEGURA_SSL NUMBER(1),
    SIF VARCHAR2(20),
    UF VARCHAR2(2),
    CIDADE VARCHAR2(100),
    PRIMARY KEY (CODIGO_EMPRESA)
);

-- Accounting inconsistencies recorded after a failed online accounting posting.
-- Kept per session: one user's error neither shows nor clears another's.
CREATE GLOBAL TEMPORARY TABLE ORVEX_FIS.INCONSISTENCIA_CONTABILIZACAO (
    CODIGO_EMPRESA NUMBER(5),
    DATA DATE,
    CHAVE VARCHAR2(100),
    ESPECIE VARCHAR2(20),
    DOCUMENTO VARCHAR2(60),
    DESCRICAO_ERRO VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;

-- Freight-document orders: what a carrier (the issuing entity) may still
-- bill in freight documents; 'A' open, 'F' closed, 'C' cancelled. Its balance
-- is ORVEX_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE.
-- Columns of the stand-in alone: VALOR_UTILIZADO.
CREATE TABLE ORVEX_FIS.CTE_PEDIDO (
    ID_CTE_PEDIDO NUMBER(10) NOT NULL,
    CODIGO_EMPRESA NUMBER(5),
    DATA DATE,
    DESCRICAO VARCHAR2(100),
    ID_EMITENTE NUMBER(10),
    ID_REMETENTE NUMBER(10),
    SITUACAO VARCHAR2(1),
    VALOR_TOTAL NUMBER(15,2),
    VALOR_UTILIZADO NUMBER(15,2),
    PRIMARY KEY (ID_CTE_PEDIDO)
);

-- Freight modalities of the electronic invoice (modFrete): 0 sender, 1
-- recipient, 2 third party, 3 and 4 own transport, 9 no transport.
CREATE TABLE ORVEX_FIS.MODALIDADE_FRETE_NFE (
    CODIGO_MODALIDADE_FRETE NUMBER(2) NOT NULL,
    DESCRICAO VARCHAR2(100),
    PADRAO NUMBER(1),
    PRIMARY KEY (CODIGO_MODALIDADE_FRETE)
);
