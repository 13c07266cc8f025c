-- Demo rows for the attachment sheet: the customs card holder who signs the sheet, and goods
-- descriptions long enough to run over several lines.
UPDATE hdec SET cscardname = 'นายสมชาย ใจดี', cscardposition = 'ผู้รับมอบอำนาจ', cscardid = '1-1234-56789-01-2'
WHERE refno IN ('EX26120001', 'EX26120002', 'EX26120003');
UPDATE inv_det SET des2 = 'PACKED IN NEW PLASTIC BAGS OF 25 KGS NET EACH, SHIPPING MARKS AS PER INVOICE',
                   thdes2 = 'บรรจุในถุงพลาสติกใหม่ ถุงละ 25 กิโลกรัม เครื่องหมายและเลขหมายหีบห่อตามอินวอยซ์ (มีรายละเอียดตามอินวอยซ์แนบ )'
WHERE refno = 'EX26120001';
UPDATE inv_det SET des2 = 'PRODUCT OF THAILAND', thdes2 = 'ผลิตภัณฑ์ของประเทศไทย ส่งออกตามใบอนุญาตที่แนบ'
WHERE refno IN ('EX26120002', 'EX26120003');
