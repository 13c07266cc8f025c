-- The demo's air export declaration carries the data of the air-transport documents: a changed
-- flight and master air waybill (request to change aircraft), revised packages and weight
-- (struck through on the goods transfer slip), and duties for the e-payment form.
UPDATE hdec SET ves_name1 = 'TG930', depar_date1 = '2026-12-08', esealno = 'ES2612001',
    DISCHARGEPORT = 'HKG', totpack2 = 18, packu2 = 'CT', grosswgt2 = 1450.5, growu2 = 'KGM',
    total_tax = 1250, deposit = 234.5, PAYFEE1 = 0, PayFee1Amnt = 0
  WHERE refno = 'EX26120003';
UPDATE inv_hdr SET mawb1 = '21799887766' WHERE refno = 'EX26120003';
