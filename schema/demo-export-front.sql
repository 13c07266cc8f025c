-- Demo rows that fill every block of the export declarations' front page.
UPDATE hdec SET broker_tax='0105556012345', broker_name='บริษัท ไทยชิปปิ้ง จำกัด', broker_tel='02-2861234',
    broker_seq=12, seq=345, broker_brh=0, ccardid='3101234567890', ccardname='นายสมศักดิ์ ผ่านพิธี',
    ccardexpire=date(dec_date,'+400 days'), ESTABLIS_N=2801, permit1_c='ใบอนุญาตส่งออกข้าว กข.1/2569',
    permit2_c='หนังสือรับรองถิ่นกำเนิด FORM E', payment_no='A2801-690001234', payment_d=dec_date,
    payment_time='10:15', date_t=dec_date, total_tax=0, deposit=0, PAYFEE1=1, PayFee1Amnt=200,
    status_code1='0409', status_time1='09:12', cscardid='3109876543210', cscard='ES01',
    cscardissue=date(dec_date,'-300 days'), cscardexpire=date(dec_date,'+430 days'), cscardposition='',
    cscardstatus='M', cscardname='นางสาวมาลี ลงนาม', factoryno='F-001', EXP_TAX_INCEN_ID='ETI-2612-0001',
    usecompen=1, cc_code='CC0105548012345', Use19=0, comp_branc=0, rec_stat='A'
    WHERE refno='EX26120001';
UPDATE hdec SET broker_tax='0105556012345', broker_name='บริษัท ไทยชิปปิ้ง จำกัด', broker_tel='02-2861234',
    broker_seq=12, seq=346, ccardid='3101234567890', ccardname='นายสมศักดิ์ ผ่านพิธี',
    ccardexpire=date(dec_date,'+400 days'), ESTABLIS_N=2801, payment_no='A2801-690001301',
    payment_d=dec_date, payment_time='14:40', cscardid='3105555555555', cscard='ES02',
    cscardissue=date(dec_date,'-200 days'), cscardexpire=date(dec_date,'+500 days'), cscardstatus='A',
    cscardname='นายวิชัย ส่งออก', Use19=1, imp_code='I19-0099', aeo_refno='AEO-TH-0042'
    WHERE refno='EX26120002';
UPDATE hdec SET broker_tax='0105556012345', broker_name='บริษัท ไทยชิปปิ้ง จำกัด', broker_tel='02-2861234',
    ccardid='3107777777777', ccardname='นายอากาศ บินไกล', ccardexpire=date(dec_date,'+200 days'), ESTABLIS_N=2701,
    payment_no='A2701-690000077', payment_d=dec_date, payment_time='08:05', duty_amt=0,
    cscardid='N/A', cscardname='นายภูเก็ต ยางพารา'
    WHERE refno='EX26120003';
UPDATE inv_hdr SET deli_port='BANGKOK', usesignnet=-1 WHERE refno='EX26120001';
UPDATE inv_hdr SET deli_port='LAEM CHABANG', friexch=33.825 WHERE refno='EX26120002';
UPDATE inv_hdr SET deli_port='SUVARNABHUMI' WHERE refno='EX26120003';
INSERT INTO permit (refno, invno, item, permitno, permitissue, permitdate)
    SELECT refno, 'SR-2612/001', 1, 'กข.1/2569', 'กรมการค้าต่างประเทศ', date(dec_date,'-20 days')
    FROM hdec WHERE refno='EX26120001';
INSERT INTO permit (refno, invno, item, permitno, permitissue, permitdate)
    VALUES ('EX26120002', 'LF-2612/015', 1, 'อย.12-3456', 'สำนักงานคณะกรรมการอาหารและยา', NULL);
INSERT INTO escard (cmcode, escode, esdateb)
    SELECT cmcode, 'ES01', date(dec_date,'-300 days') FROM hdec WHERE refno='EX26120001';
INSERT INTO factory (cmcode, factoryno, descr) VALUES ('SIAMRICE', 'F-001', 'โรงสีข้าวสยาม อยุธยา');
INSERT INTO response (refno, doctype, mess1, date_tran, time_tran, audittime, dec_no)
    SELECT refno, 'XDCA', 'ได้รับใบขนสินค้าแล้ว', dec_date, '09:01:10', NULL, dec_no FROM hdec WHERE refno='EX26120001';
INSERT INTO response (refno, doctype, mess1, date_tran, time_tran, audittime, dec_no)
    SELECT refno, 'PMTA', 'ชำระค่าธรรมเนียมเรียบร้อย', dec_date, '10:16:00', date(dec_date) || ' 10:16:00', dec_no
    FROM hdec WHERE refno='EX26120001';
INSERT INTO response (refno, doctype, mess1, date_tran, time_tran, audittime, dec_no)
    SELECT refno, 'XDCA', 'ได้รับใบขนสินค้าแล้ว', dec_date, '11:20:00', NULL, dec_no FROM hdec WHERE refno='EX26120002';
INSERT INTO response (refno, doctype, mess1, date_tran, time_tran, audittime, dec_no)
    SELECT refno, 'GCLD', 'บรรทุกของขึ้นอากาศยานแล้ว', depar_date, '22:40:00', NULL, dec_no FROM hdec WHERE refno='EX26120003';
UPDATE inv_det SET frif=1200, frib=40590, fricurr='USD', insf=50, insb=1691.25, inscurr='USD',
    forf=2000, forb=2000, forcurr='THB', incrb=500 WHERE refno='EX26120001' AND decl=1;
UPDATE consedi SET COUNTERSERVICE_NAME='เคาน์เตอร์บริการศุลกากร สาขาแหลมฉบัง', COUNTERSERVICE_AUTH_NO='CS-0012',
    TAX_NO='0105560011111', Name='บริษัท ชิปปิ้งสยาม จำกัด', TEL='038-123456';
