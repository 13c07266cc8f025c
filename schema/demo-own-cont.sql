-- The demo's short declaration as the container documents print it: the packer and applicant with
-- their address and telephone, container, car and discharge port in the header; the export
-- declaration, exporter and weight unit on every line; a requested change of vessel, voyage and
-- export port.
UPDATE short_hdr
   SET compname = 'บริษัท ไทยโลจิสติกส์ เซอร์วิส จำกัด',
       cont_by = 'บริษัท ไทยโลจิสติกส์ เซอร์วิส จำกัด',
       cont_tel = '038-490-123',
       addrl1 = '9/9 หมู่ 3 ถนนสุขุมวิท',
       addrl2 = 'ตำบลทุ่งสุขลา อำเภอศรีราชา',
       addrl3 = '',
       city = 'ชลบุรี',
       zipcode = '20230',
       GOODSNO = 'LCB26120000452',
       CONTNO = 'TGHU7654321',
       CONTCODE = '45G1',
       CONTTYPE = 2,
       CARLICENSE = '71-5678',
       CARPROVINCE = '11',
       CARTYPE = 'รถบรรทุก 10 ล้อ',
       DISCHARGEPORT = 'USLAX'
 WHERE TRANSNO = 'DEMO000000001';

UPDATE short_det
   SET item = DECLINE,
       decno = 'A2801691200012',
       cmcode = 'LANNAFOOD',
       WEIGHT_U = WEIGHTU
 WHERE TRANSNO = 'DEMO000000001';

INSERT INTO cont_chg (transno, vessel, voy, load_port)
    VALUES ('DEMO000000001', 'CHAO PHRAYA EXPRESS', '0415W', '0100');
