-- The demo packages' zone database: a few game tables with a few rows, GBK like the
-- game's own data. MyISAM keeps each table in its own files (.frm, .MYD, .MYI), so the
-- database's folder is the whole database and can be copied to another name.
CREATE DATABASE zone_template CHARACTER SET gbk COLLATE gbk_chinese_ci;
USE zone_template;

CREATE TABLE cq_user (
  id INT UNSIGNED NOT NULL PRIMARY KEY,
  account_id INT UNSIGNED NOT NULL,
  name VARCHAR(32) NOT NULL,
  level TINYINT UNSIGNED NOT NULL,
  money INT UNSIGNED NOT NULL,
  KEY account_id (account_id)
) ENGINE=MyISAM;

CREATE TABLE cq_item (
  id INT UNSIGNED NOT NULL PRIMARY KEY,
  type INT UNSIGNED NOT NULL,
  owner_id INT UNSIGNED NOT NULL,
  amount SMALLINT UNSIGNED NOT NULL,
  KEY owner_id (owner_id)
) ENGINE=MyISAM;

CREATE TABLE cq_config (
  id INT UNSIGNED NOT NULL PRIMARY KEY,
  name VARCHAR(32) NOT NULL,
  value VARCHAR(64) NOT NULL
) ENGINE=MyISAM;

INSERT INTO cq_user VALUES
  (1000001, 1, '魔域勇士', 1, 1000),
  (1000002, 2, '暗夜精灵', 15, 250000),
  (1000003, 3, 'Blade', 130, 99999999);

INSERT INTO cq_item VALUES
  (1, 410301, 1000001, 1),
  (2, 1000000, 1000001, 5),
  (3, 134005, 1000002, 1),
  (4, 1050002, 1000003, 20);

INSERT INTO cq_config VALUES
  (1, '服务器名称', '魔域'),
  (2, 'exp_rate', '1'),
  (3, 'max_level', '140');
