-- Schema ORVEX_NFE: the electronic-invoice settings.
-- One table per block, one column per line.

-- The electronic-invoice gateway of each company.
CREATE TABLE ORVEX_NFE.PARAMETROS (
    CODIGO_EMPRESA NUMBER(10) NOT NULL,
    EDOC_GRUPO VARCHAR2(60),
    EDOC_HOST VARCHAR2(200),
    EDOC_PORTA NUMBER(5),
    EDOC_SENHA VARCHAR2(100),
    EDOC_USUARIO VARCHAR2(100),
    PRIMARY KEY (CODIGO_EMPRESA)
);
