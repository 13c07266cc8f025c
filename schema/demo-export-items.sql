-- Demo rows for the goods items and continuation pages of the export declaration print:
-- every block of the demo declarations filled, and a twelve-item declaration with
-- continuation pages (EX26120012).

UPDATE ddec SET mark3 = 'C/NO. 1-UP', tar_st = '001', tarst_u = 'KGM', typecal = 'B', tar_se = '000',
    duty_srp = 0, fob_assess_b = 0, txt1 = NULL WHERE refno IN ('EX26120001', 'EX26120002', 'EX26120003');
UPDATE ddec SET BOIF = 'Y', BOI = '1234(2)/2560', REEXP = 'N', compen = 'Y' WHERE refno = 'EX26120002' AND item = 1;
UPDATE ddec SET m19 = 'Y' WHERE refno = 'EX26120002' AND item = 3;
UPDATE inv_det SET orictry = 'TH', purcty = 'JP', prdYear = '2026', PRIVILEGE = '000', remark = 'KEEP DRY',
    pono_det = 'PO-2612-77' WHERE refno IN ('EX26120001', 'EX26120002', 'EX26120003');
-- Charges of the declarations whose charges the front page's demo rows leave empty.
UPDATE inv_det SET frif = 120, frib = 4059, fricurr = 'USD', insf = 15, insb = 507.38, inscurr = 'USD',
    PACKCHG_F = 20, PACKCHG_B = 676.5 WHERE refno IN ('EX26120002', 'EX26120003');
UPDATE inv_det SET impdecno = 'A0011690100123', impdecl = 2, freezone = 1,
    FORMULAR_C = 'F-2612-0009', FORM19TRANS = 'N/A', MODEL_VER = 1 WHERE refno = 'EX26120002' AND decl = 3;
UPDATE inv_hdr SET frich = 120, insch = 15 WHERE refno IN ('EX26120002', 'EX26120003');
-- One signer for the front page, the continuation pages and the attachment sheet of EX26120001
-- (the front page's rows name another card holder than the attachment sheet's).
UPDATE hdec SET cscardname = 'นายสมชาย ใจดี', cscardposition = 'ผู้รับมอบอำนาจ' WHERE refno = 'EX26120001';

-- A declaration of twelve items on three invoices: page 1 carries items 1 to 3, pages 2 and 3
-- the others; quantities in three units give the totals line of the memo.
-- Its header is the whole header of EX26120002 (exporter, broker, addresses, card and payment
-- columns) with its own numbers, weights and values.
CREATE TEMP TABLE demo_copy_hdec AS SELECT * FROM hdec WHERE refno = 'EX26120002';
UPDATE demo_copy_hdec SET refno = 'EX26120012', dec_no = 'A2801691200019', status_code = '0409', date_t = dec_date,
    GROSSWGT = 9800.5, fob_vf = 41800, fob_vb = 1413885, CURR_CODE = 'USD', EXCH_R = 33.825, total_tax = 0,
    deposit = 0, duty_amt = 1250, useshort = 0, printshipping = 0, ccardid = 'N/A';
INSERT INTO hdec SELECT * FROM demo_copy_hdec;
DROP TABLE demo_copy_hdec;
CREATE TEMP TABLE demo_copy_inv_hdr AS SELECT * FROM inv_hdr WHERE refno = 'EX26120002';
UPDATE demo_copy_inv_hdr SET refno = 'EX26120012', doctype = 'B', totpack = 1200, packu = 'CT', GROWU = 'KGM',
    TOTNETW = 9120, NETWU = 'KGM', usesignnet = 0, usebroker = 0, usebroker2 = 0, gendec = 'N', deliterm = 'FOB',
    fbl_n = 'LCBLAX2612019', jobcode = 'J2612-012', username = 'ADMIN', invexch = 33.825, frich = 300,
    fricurr = 'USD', friexch = 33.825, insch = 40, inscurr = 'EUR', insexch = 36.912, invnoopt = 0,
    AEO_REFNO_OPTION = 0;
INSERT INTO inv_hdr SELECT * FROM demo_copy_inv_hdr;
DROP TABLE demo_copy_inv_hdr;
INSERT INTO invoice (refno, invno, invcurr, invexch, fricurr, friexch, inscurr, insexch, forinchgcurr, packchgcurr,
    landingchgcurr, othchgcurr) VALUES ('EX26120012', 'LF-2612/101', 'USD', 33.825, 'USD', 33.825, 'EUR', 36.912,
    'USD', 'USD', 'USD', 'USD');
INSERT INTO invoice (refno, invno, invcurr, invexch, fricurr, friexch, inscurr, insexch, forinchgcurr, packchgcurr,
    landingchgcurr, othchgcurr) VALUES ('EX26120012', 'LF-2612/102', 'USD', 33.825, 'USD', 33.825, 'EUR', 36.912,
    'USD', 'USD', 'USD', 'USD');
INSERT INTO invoice (refno, invno, invcurr, invexch, fricurr, friexch, inscurr, insexch, forinchgcurr, packchgcurr,
    landingchgcurr, othchgcurr) VALUES ('EX26120012', 'LF-2612/103', 'USD', 33.825, 'USD', 33.825, 'EUR', 36.912,
    'USD', 'USD', 'USD', 'USD');
INSERT INTO ddec (refno, item, tar_cl, tar_st, tarst_u, typecal, tar_se, invqty, invqty_u, qty, qty_u, Weight,
    weight_u, num_pack, unit_pack, fob_vf, fob_vb, exch_r, curr_code, free_c, duty_rp, duty_srp, duty_amtp,
    mark1, mark2, mark3, brand, gdes1, gdes2, thdes1)
    VALUES ('EX26120012', 1, '20082010', '001', 'KGM', 'B', '000', 150, 'KGM', 150, 'KGM', 620, 'KGM', 100, 'CT', 3150, 106548.75, 33.825,
    'USD', 0, 0, 0, 0, 'LANNAFOOD', 'MADE IN THAILAND', 'C/NO. 1-100', 'LANNA GOLD', 'CANNED PINEAPPLE SLICES IN SYRUP 20 OZ', 'LOT 2612-01', 'สับปะรดในน้ำเชื่อมบรรจุกระป๋อง');
INSERT INTO inv_det (refno, decl, item, invno, invdate, gross_wgt, invcurr, invexch, amtf, frif, frib, fricurr,
    insf, insb, inscurr, PRIVILEGE, orictry, purcty, remark)
    VALUES ('EX26120012', 1, 1, 'LF-2612/101', (SELECT dec_date FROM hdec WHERE refno = 'EX26120002'), 660, 'USD', 33.825, 3150, 25, 845.63, 'USD', 3.33, 122.92,
    'EUR', '000', 'TH', 'US', NULL);
INSERT INTO ddec (refno, item, tar_cl, tar_st, tarst_u, typecal, tar_se, invqty, invqty_u, qty, qty_u, Weight,
    weight_u, num_pack, unit_pack, fob_vf, fob_vb, exch_r, curr_code, free_c, duty_rp, duty_srp, duty_amtp,
    mark1, mark2, mark3, brand, gdes1, gdes2, thdes1)
    VALUES ('EX26120012', 2, '20089990', '001', 'KGM', 'B', '000', 250, 'KGM', 250, 'KGM', 640, 'KGM', 100, 'CT', 3300, 111622.5, 33.825,
    'USD', 0, 0, 0, 0, 'LANNAFOOD', 'MADE IN THAILAND', 'C/NO. 2-100', 'LANNA GOLD', 'CANNED LONGAN IN SYRUP 20 OZ', 'LOT 2612-02', 'ลำไยในน้ำเชื่อมบรรจุกระป๋อง');
INSERT INTO inv_det (refno, decl, item, invno, invdate, gross_wgt, invcurr, invexch, amtf, frif, frib, fricurr,
    insf, insb, inscurr, PRIVILEGE, orictry, purcty, remark)
    VALUES ('EX26120012', 2, 2, 'LF-2612/101', (SELECT dec_date FROM hdec WHERE refno = 'EX26120002'), 680, 'USD', 33.825, 3300, 25, 845.63, 'USD', 3.33, 122.92,
    'EUR', '000', 'TH', 'US', NULL);
INSERT INTO ddec (refno, item, tar_cl, tar_st, tarst_u, typecal, tar_se, invqty, invqty_u, qty, qty_u, Weight,
    weight_u, num_pack, unit_pack, fob_vf, fob_vb, exch_r, curr_code, free_c, duty_rp, duty_srp, duty_amtp,
    mark1, mark2, mark3, brand, gdes1, gdes2, thdes1)
    VALUES ('EX26120012', 3, '08134090', '001', 'PCE', 'B', '000', 350, 'PCE', 350, 'PCE', 660, 'KGM', 100, 'CT', 3450, 116696.25, 33.825,
    'USD', 0, 0, 0, 0, 'LANNAFOOD', 'MADE IN THAILAND', 'C/NO. 3-100', 'LANNA GOLD', 'DRIED MANGO 200 G', 'LOT 2612-03', 'มะม่วงอบแห้ง');
INSERT INTO inv_det (refno, decl, item, invno, invdate, gross_wgt, invcurr, invexch, amtf, frif, frib, fricurr,
    insf, insb, inscurr, PRIVILEGE, orictry, purcty, remark)
    VALUES ('EX26120012', 3, 3, 'LF-2612/101', (SELECT dec_date FROM hdec WHERE refno = 'EX26120002'), 700, 'USD', 33.825, 3450, 25, 845.63, 'USD', 3.33, 122.92,
    'EUR', '000', 'TH', 'US', NULL);
INSERT INTO ddec (refno, item, tar_cl, tar_st, tarst_u, typecal, tar_se, invqty, invqty_u, qty, qty_u, Weight,
    weight_u, num_pack, unit_pack, fob_vf, fob_vb, exch_r, curr_code, free_c, duty_rp, duty_srp, duty_amtp,
    mark1, mark2, mark3, brand, gdes1, gdes2, thdes1)
    VALUES ('EX26120012', 4, '20079990', '001', 'PCE', 'B', '000', 450, 'PCE', 450, 'PCE', 680, 'KGM', 100, 'CT', 3600, 121770.0, 33.825,
    'USD', 0, 0, 0, 0, 'LANNAFOOD', 'MADE IN THAILAND', 'C/NO. 4-100', 'LANNA GOLD', 'MANGO JAM 300 G', 'LOT 2612-04', 'แยมมะม่วง');
INSERT INTO inv_det (refno, decl, item, invno, invdate, gross_wgt, invcurr, invexch, amtf, frif, frib, fricurr,
    insf, insb, inscurr, PRIVILEGE, orictry, purcty, remark)
    VALUES ('EX26120012', 4, 4, 'LF-2612/101', (SELECT dec_date FROM hdec WHERE refno = 'EX26120002'), 720, 'USD', 33.825, 3600, 25, 845.63, 'USD', 3.33, 122.92,
    'EUR', '000', 'TH', 'US', NULL);
INSERT INTO ddec (refno, item, tar_cl, tar_st, tarst_u, typecal, tar_se, invqty, invqty_u, qty, qty_u, Weight,
    weight_u, num_pack, unit_pack, fob_vf, fob_vb, exch_r, curr_code, free_c, duty_rp, duty_srp, duty_amtp,
    mark1, mark2, mark3, brand, gdes1, gdes2, thdes1)
    VALUES ('EX26120012', 5, '20098999', '001', 'LTR', 'B', '000', 550, 'LTR', 550, 'LTR', 700, 'KGM', 100, 'CT', 3750, 126843.75, 33.825,
    'USD', 0, 0, 0, 0, 'LANNAFOOD', 'MADE IN THAILAND', 'C/NO. 5-100', 'LANNA GOLD', 'LONGAN JUICE 250 ML', 'LOT 2612-05', 'น้ำลำไย');
INSERT INTO inv_det (refno, decl, item, invno, invdate, gross_wgt, invcurr, invexch, amtf, frif, frib, fricurr,
    insf, insb, inscurr, PRIVILEGE, orictry, purcty, remark)
    VALUES ('EX26120012', 5, 5, 'LF-2612/102', (SELECT dec_date FROM hdec WHERE refno = 'EX26120002'), 740, 'USD', 33.825, 3750, 25, 845.63, 'USD', 3.33, 122.92,
    'EUR', '000', 'TH', 'US', NULL);
INSERT INTO ddec (refno, item, tar_cl, tar_st, tarst_u, typecal, tar_se, invqty, invqty_u, qty, qty_u, Weight,
    weight_u, num_pack, unit_pack, fob_vf, fob_vb, exch_r, curr_code, free_c, duty_rp, duty_srp, duty_amtp,
    mark1, mark2, mark3, brand, gdes1, gdes2, thdes1)
    VALUES ('EX26120012', 6, '20089100', '001', 'KGM', 'B', '000', 650, 'KGM', 650, 'KGM', 720, 'KGM', 100, 'CT', 3900, 131917.5, 33.825,
    'USD', -1, 0, 0, 0, 'LANNAFOOD', 'MADE IN THAILAND', 'C/NO. 6-100', 'LANNA GOLD', 'CANNED PALM HEART', 'LOT 2612-06', 'ยอดมะพร้าวกระป๋อง');
INSERT INTO inv_det (refno, decl, item, invno, invdate, gross_wgt, invcurr, invexch, amtf, frif, frib, fricurr,
    insf, insb, inscurr, PRIVILEGE, orictry, purcty, remark)
    VALUES ('EX26120012', 6, 6, 'LF-2612/102', (SELECT dec_date FROM hdec WHERE refno = 'EX26120002'), 760, 'USD', 33.825, 3900, 25, 845.63, 'USD', 3.33, 122.92,
    'EUR', '000', 'TH', 'US', 'SAMPLE, NO COMMERCIAL VALUE');
INSERT INTO ddec (refno, item, tar_cl, tar_st, tarst_u, typecal, tar_se, invqty, invqty_u, qty, qty_u, Weight,
    weight_u, num_pack, unit_pack, fob_vf, fob_vb, exch_r, curr_code, free_c, duty_rp, duty_srp, duty_amtp,
    mark1, mark2, mark3, brand, gdes1, gdes2, thdes1)
    VALUES ('EX26120012', 7, '08119000', '001', 'KGM', 'B', '000', 750, 'KGM', 750, 'KGM', 740, 'KGM', 100, 'CT', 4050, 136991.25, 33.825,
    'USD', 0, 0, 0, 0, 'LANNAFOOD', 'MADE IN THAILAND', 'C/NO. 7-100', 'LANNA GOLD', 'FROZEN MANGO CHUNKS', 'LOT 2612-07', 'มะม่วงแช่แข็ง');
INSERT INTO inv_det (refno, decl, item, invno, invdate, gross_wgt, invcurr, invexch, amtf, frif, frib, fricurr,
    insf, insb, inscurr, PRIVILEGE, orictry, purcty, remark)
    VALUES ('EX26120012', 7, 7, 'LF-2612/102', (SELECT dec_date FROM hdec WHERE refno = 'EX26120002'), 780, 'USD', 33.825, 4050, 25, 845.63, 'USD', 3.33, 122.92,
    'EUR', '000', 'TH', 'US', NULL);
INSERT INTO ddec (refno, item, tar_cl, tar_st, tarst_u, typecal, tar_se, invqty, invqty_u, qty, qty_u, Weight,
    weight_u, num_pack, unit_pack, fob_vf, fob_vb, exch_r, curr_code, free_c, duty_rp, duty_srp, duty_amtp,
    mark1, mark2, mark3, brand, gdes1, gdes2, thdes1)
    VALUES ('EX26120012', 8, '20060000', '001', 'PCE', 'B', '000', 850, 'PCE', 850, 'PCE', 760, 'KGM', 100, 'CT', 4200, 142065.0, 33.825,
    'USD', 0, 0, 0, 0, 'LANNAFOOD', 'MADE IN THAILAND', 'C/NO. 8-100', 'LANNA GOLD', 'CANDIED TAMARIND', 'LOT 2612-08', 'มะขามแช่อิ่ม');
INSERT INTO inv_det (refno, decl, item, invno, invdate, gross_wgt, invcurr, invexch, amtf, frif, frib, fricurr,
    insf, insb, inscurr, PRIVILEGE, orictry, purcty, remark)
    VALUES ('EX26120012', 8, 8, 'LF-2612/102', (SELECT dec_date FROM hdec WHERE refno = 'EX26120002'), 800, 'USD', 33.825, 4200, 25, 845.63, 'USD', 3.33, 122.92,
    'EUR', '000', 'TH', 'US', NULL);
INSERT INTO ddec (refno, item, tar_cl, tar_st, tarst_u, typecal, tar_se, invqty, invqty_u, qty, qty_u, Weight,
    weight_u, num_pack, unit_pack, fob_vf, fob_vb, exch_r, curr_code, free_c, duty_rp, duty_srp, duty_amtp,
    mark1, mark2, mark3, brand, gdes1, gdes2, thdes1)
    VALUES ('EX26120012', 9, '21069099', '001', 'KGM', 'B', '000', 950, 'KGM', 950, 'KGM', 780, 'KGM', 100, 'CT', 4350, 147138.75, 33.825,
    'USD', 0, 0, 0, 0, 'LANNAFOOD', 'MADE IN THAILAND', 'C/NO. 9-100', 'LANNA GOLD', 'COCONUT MILK POWDER', 'LOT 2612-09', 'กะทิผง');
INSERT INTO inv_det (refno, decl, item, invno, invdate, gross_wgt, invcurr, invexch, amtf, frif, frib, fricurr,
    insf, insb, inscurr, PRIVILEGE, orictry, purcty, remark)
    VALUES ('EX26120012', 9, 9, 'LF-2612/103', (SELECT dec_date FROM hdec WHERE refno = 'EX26120002'), 820, 'USD', 33.825, 4350, 25, 845.63, 'USD', 3.33, 122.92,
    'EUR', '000', 'TH', 'US', NULL);
INSERT INTO ddec (refno, item, tar_cl, tar_st, tarst_u, typecal, tar_se, invqty, invqty_u, qty, qty_u, Weight,
    weight_u, num_pack, unit_pack, fob_vf, fob_vb, exch_r, curr_code, free_c, duty_rp, duty_srp, duty_amtp,
    mark1, mark2, mark3, brand, gdes1, gdes2, thdes1)
    VALUES ('EX26120012', 10, '20081999', '001', 'KGM', 'B', '000', 1050, 'KGM', 1050, 'KGM', 800, 'KGM', 100, 'CT', 4500, 152212.5, 33.825,
    'USD', 0, 0, 0, 0, 'LANNAFOOD', 'MADE IN THAILAND', 'C/NO. 10-100', 'LANNA GOLD', 'ROASTED CASHEW NUTS', 'LOT 2612-10', 'เม็ดมะม่วงหิมพานต์อบ');
INSERT INTO inv_det (refno, decl, item, invno, invdate, gross_wgt, invcurr, invexch, amtf, frif, frib, fricurr,
    insf, insb, inscurr, PRIVILEGE, orictry, purcty, remark)
    VALUES ('EX26120012', 10, 10, 'LF-2612/103', (SELECT dec_date FROM hdec WHERE refno = 'EX26120002'), 840, 'USD', 33.825, 4500, 25, 845.63, 'USD', 3.33, 122.92,
    'EUR', '000', 'TH', 'US', NULL);
INSERT INTO ddec (refno, item, tar_cl, tar_st, tarst_u, typecal, tar_se, invqty, invqty_u, qty, qty_u, Weight,
    weight_u, num_pack, unit_pack, fob_vf, fob_vb, exch_r, curr_code, free_c, duty_rp, duty_srp, duty_amtp,
    mark1, mark2, mark3, brand, gdes1, gdes2, thdes1)
    VALUES ('EX26120012', 11, '19059090', '001', 'PCE', 'B', '000', 1150, 'PCE', 1150, 'PCE', 820, 'KGM', 100, 'CT', 4650, 157286.25, 33.825,
    'USD', 0, 0, 0, 0, 'LANNAFOOD', 'MADE IN THAILAND', 'C/NO. 11-100', 'LANNA GOLD', 'RICE CRACKERS', 'LOT 2612-11', 'ข้าวเกรียบ');
INSERT INTO inv_det (refno, decl, item, invno, invdate, gross_wgt, invcurr, invexch, amtf, frif, frib, fricurr,
    insf, insb, inscurr, PRIVILEGE, orictry, purcty, remark)
    VALUES ('EX26120012', 11, 11, 'LF-2612/103', (SELECT dec_date FROM hdec WHERE refno = 'EX26120002'), 860, 'USD', 33.825, 4650, 25, 845.63, 'USD', 3.33, 122.92,
    'EUR', '000', 'TH', 'US', NULL);
INSERT INTO ddec (refno, item, tar_cl, tar_st, tarst_u, typecal, tar_se, invqty, invqty_u, qty, qty_u, Weight,
    weight_u, num_pack, unit_pack, fob_vf, fob_vb, exch_r, curr_code, free_c, duty_rp, duty_srp, duty_amtp,
    mark1, mark2, mark3, brand, gdes1, gdes2, thdes1)
    VALUES ('EX26120012', 12, '09109900', '001', 'KGM', 'B', '000', 1250, 'KGM', 1250, 'KGM', 840, 'KGM', 100, 'CT', 4800, 162360.0, 33.825,
    'USD', 0, 0, 0, 1250, 'LANNAFOOD', 'MADE IN THAILAND', 'C/NO. 12-100', 'LANNA GOLD', 'CURRY PASTE 400 G', 'LOT 2612-12', 'น้ำพริกแกง');
INSERT INTO inv_det (refno, decl, item, invno, invdate, gross_wgt, invcurr, invexch, amtf, frif, frib, fricurr,
    insf, insb, inscurr, PRIVILEGE, orictry, purcty, remark)
    VALUES ('EX26120012', 12, 12, 'LF-2612/103', (SELECT dec_date FROM hdec WHERE refno = 'EX26120002'), 880, 'USD', 33.825, 4800, 25, 845.63, 'USD', 3.33, 122.92,
    'EUR', '000', 'TH', 'US', NULL);
