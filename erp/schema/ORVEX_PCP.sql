-- Schema ORVEX_PCP: production planning and the batches produced.
-- One table per block, one column per line.

-- Batches of finished products: production and expiry dates, weight and tare.
CREATE TABLE ORVEX_PCP.LOTE_ENTRADA (
    CODIGO_PRODUTO NUMBER(10),
    DATA_PRODUCAO DATE,
    DATA_VALIDADE DATE,
    ID_LOTE_ENTRADA NUMBER(10) NOT NULL,
    PESO NUMBER(15,3),
    QUANTIDADE_UNIDADES NUMBER(10),
    TARA_TOTAL NUMBER(15,3),
    PRIMARY KEY (ID_LOTE_ENTRADA)
);
