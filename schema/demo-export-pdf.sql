-- The demo export declarations with a declaration number are generated ones, and the declaration
-- of the demo short declaration carries an invoice memo and the customs' goods-transition check
-- of its container, so that its amended declaration prints back page and memo.
UPDATE inv_hdr SET gendec = 'Y'
 WHERE refno IN (SELECT refno FROM hdec WHERE dec_no IS NOT NULL AND dec_no <> '');

UPDATE inv_hdr SET INVMEMO = 'โอนสิทธิ BOI ตามบัตรส่งเสริมการลงทุนเลขที่ 1234(2)/2566' || char(13) || char(10)
    || 'สินค้าส่งออกบางส่วน รายการที่ 2 ส่งไม่ครบตามใบขนสินค้า'
 WHERE refno = 'EX26120002';

INSERT INTO response (refno, doctype, mess1, date_tran, time_tran, audittime, dec_no, contno, rele_port, LOCALPORT)
VALUES ('EX26120002', 'SDCA', 'DECLARATION ACCEPTED', '2026-12-10 00:00:00', '09:05:00', '', 'A2801691200012', '',
        '280', '');

INSERT INTO response (refno, doctype, mess1, date_tran, time_tran, audittime, dec_no, contno, rele_port, LOCALPORT)
VALUES ('EX26120002', 'SDCA', 'GOODS TRANSITION CONTROL ALREADY CHECKED', '2026-12-10 00:00:00', '14:20:00',
        '2026/12/10 14:20:00', 'A2801691200012', 'TGHU7654321', '', '');
