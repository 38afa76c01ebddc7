-- Schema ORVEX_PCP: production planning and control (boxes, production orders).
-- One table per block, one column per line.
-- Names the ERP leaves to each installation are ours: TABELA_PCP (production
-- tables), ITEM_RECEPCAO (received raw-material items) and QUARTEIO (carcass
-- quarter batches) with the columns the traceability build reads.

-- Production batches: one box each.
CREATE TABLE ORVEX_PCP.LOTE_ENTRADA (
    ID_LOTE_ENTRADA NUMBER(10) NOT NULL,
    CODIGO_EMPRESA NUMBER(5),
    CODIGO_SIF VARCHAR2(20),
    DATA_ABATE DATE,
    DATA_PRODUCAO DATE,
    ID_ITEM_RECEPCAO NUMBER(10),
    ID_ORDEM_PRODUCAO NUMBER(10),
    ID_PALETE NUMBER(10),
    ID_TABELA_PCP NUMBER(10),
    NUMERO_CAIXA VARCHAR2(30),
    PESO_LIQUIDO NUMBER(12,3),
    SEQUENCIAL_PRODUTO NUMBER(10),
    PRIMARY KEY (ID_LOTE_ENTRADA)
);

-- Production orders of the production tables.
CREATE TABLE ORVEX_PCP.ORDEM_PRODUCAO (
    ID_ORDEM_PRODUCAO NUMBER(10) NOT NULL,
    DATA_ABATE DATE,
    ID_TABELA_PCP NUMBER(10),
    SIF VARCHAR2(20),
    PRIMARY KEY (ID_ORDEM_PRODUCAO)
);

-- Production tables.
CREATE TABLE ORVEX_PCP.TABELA_PCP (
    ID_TABELA_PCP NUMBER(10) NOT NULL,
    DATA DATE,
    DESCRICAO VARCHAR2(100),
    PRIMARY KEY (ID_TABELA_PCP)
);

-- Raw-material items received from elsewhere.
CREATE TABLE ORVEX_PCP.ITEM_RECEPCAO (
    ID_ITEM_RECEPCAO NUMBER(10) NOT NULL,
    DATA_ABATE DATE,
    SIF VARCHAR2(20),
    PRIMARY KEY (ID_ITEM_RECEPCAO)
);

-- Carcass quarter batches of a slaughter record; ID_LOTE_ENTRADA is the batch the quarter became.
CREATE TABLE ORVEX_PCP.QUARTEIO (
    ID_QUARTEIO NUMBER(10) NOT NULL,
    ID_BANDA NUMBER(1),
    ID_LOTE_ENTRADA NUMBER(10),
    ID_REGISTRO_ABATE NUMBER(10),
    PRIMARY KEY (ID_QUARTEIO)
);
