-- Print settings are addressed by customer, application key, section and key: one row each, so
-- that two workstations reading a customer's settings for the first time cannot both add them.
CREATE UNIQUE INDEX IF NOT EXISTS ux_tblSettings_key ON tblSettings (cmcode, settingmain, settinggroup, settingitem);
